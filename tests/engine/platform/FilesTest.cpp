#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "engine/platform/Files.h"

namespace {

using testsupport::TempFolder;

TEST(FilesTest, AReplaceThatCannotRenameIsReportedAndLeavesNoTemporary) {
    // A folder where the file should be: the temporary is written, the rename fails, for
    // root too.
    TempFolder folder;
    const auto file = folder.path() / "fractionsGame_GameState";
    std::filesystem::create_directories(file);
    std::ofstream(file / "keep") << "precious";
    const std::string error = eng::Files::ReplaceAtomically(file, "new");
    EXPECT_NE(error.find("Cannot replace " + file.string()), std::string::npos) << error;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fractionsGame_GameState"}));
    EXPECT_EQ(eng::Files::ReadAllText(file / "keep"), "precious");
}

}  // namespace
