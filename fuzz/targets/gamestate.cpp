// The saved game: the text kept under "fractionsGame_GameState" in the preference store.
// Loading never throws and never loses the text: a save that cannot be used is copied aside
// byte for byte. A save that loads must be written back as text that loads to the same
// state, and that text must be stable (written again, it is the same bytes).
#include <filesystem>
#include <string>

#include "FuzzHarness.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateJSON.h"
#include "game/progress/IContentIO.h"

namespace {

namespace fs = std::filesystem;

// A store whose "disk" is a string.
class MemoryStore : public game::IContentIO {
  public:
    explicit MemoryStore(std::string text) : disk_(text), content_(std::move(text)) {}
    const std::string& Content() const override { return content_; }
    void SetContent(std::string content) override { content_ = std::move(content); }
    void Commit() override { disk_ = content_; }
    void ForceReload() override { content_ = disk_; }
    const std::string& LoadError() const override { return none_; }
    const std::string& disk() const { return disk_; }

  private:
    std::string disk_;
    std::string content_;
    std::string none_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path aside = fuzz::EmptyDataFolder("aside");
    fuzz::Accept<>::Run([&] {
        MemoryStore store(text);
        game::GameStateIO io(store, "FunMammothIntro", aside);
        const std::unique_ptr<game::GameState> state = io.LoadGameState();
        if (!state) fuzz::Finding("a load gave no state");
        if (state->FirstLaunch()) {
            // Nothing usable: the text, when there was any, must be kept aside as it was.
            if (!text.empty() && !io.KeptAside().empty() && fuzz::ReadBytes(io.KeptAside()) != text)
                fuzz::Finding("the copy kept aside differs from the save it was made of");
            return;
        }
        const std::string written = game::GameStateIO::Serialize(*state);
        std::unique_ptr<game::GameState> again;
        try {
            again = game::GameStateIO::Parse(written);
        } catch (const game::GameStateFormatError& e) {
            fuzz::Finding(std::string("a loaded save is written as text that does not load: ") + e.what());
        }
        if (game::GameStateIO::Serialize(*again) != written)
            fuzz::Finding("a loaded save written twice gives two different texts");
    });
    return 0;
}
