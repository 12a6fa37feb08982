/*
 * Reads text files from a temporary asset root and checks lookup by name and the errors for
 * missing files or folders. The asset root is shared static state, so SetUp points it at the
 * folder and TearDown resets it.
 */
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root_ = fs::temp_directory_path() / ("icefall_res_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Xml");
        // The first three bytes are the UTF-8 byte order mark, which LoadText must strip.
        std::ofstream(root_ / "Xml" / "thing.xml") << "\xEF\xBB\xBF<a/>";
        std::ofstream(root_ / "Xml" / "data.json") << "{}";
        eng::Resources::SetAssetRoot(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
        eng::Resources::SetAssetRoot({});
    }
    fs::path root_;
};

TEST_F(ResourcesTest, FindsTextAssetsByNameWithoutExtensionAndDropsTheByteOrderMark) {
    EXPECT_EQ(eng::Resources::LoadText("Xml/thing"), "<a/>");
    EXPECT_EQ(eng::Resources::LoadText("Xml/data"), "{}");
    EXPECT_EQ(eng::Resources::LoadText("Xml/data.json"), "{}");
}

TEST_F(ResourcesTest, MissingAssetErrorNamesTheAsset) {
    EXPECT_FALSE(eng::Resources::TryLoadText("Xml/none").has_value());
    try {
        eng::Resources::LoadText("Xml/none");
        FAIL() << "expected an error";
    } catch (const eng::AssetNotFoundError& e) {
        EXPECT_EQ(e.fileName(), "Xml/none");
        EXPECT_NE(std::string(e.what()).find("Xml/none"), std::string::npos);
    }
}

TEST_F(ResourcesTest, MissingAssetFolderIsAClearError) {
    // Setting a missing folder is accepted; the error comes when AssetRoot is asked for.
    eng::Resources::SetAssetRoot(root_ / "nowhere");
    EXPECT_THROW(eng::Resources::AssetRoot(), eng::AssetNotFoundError);
}

}  // namespace
