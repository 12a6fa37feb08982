/*
 * Plays catalogue levels headless and reports whether they load, whether their replays complete
 * them and how long the slowest frame took. RunLevelCheck picks the levels, then runs CheckScreen
 * per screen size and CheckReplay once for those that have a scene, all filling one LevelResult
 * per level. Each check boots its own LevelRun, which changes process-wide state (save path, start
 * level, screen size, caches), so two runs must not be alive together. Screenshots travel in the
 * results as raw surfaces until the contact sheets are written, after which RunLevelCheck frees
 * them.
 */
#include "app/LevelCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "app/LevelWatch.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ISubsystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/common/LevelRestartCounter.h"
#include "game/progress/PackagesXMLReader.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/slicing/SliceableBehaviour.h"

namespace app {
namespace {

constexpr const char* BOOT_SCENE = "Boot";
// Frames the boot (services, splash) may take before the level is up.
constexpr int MAX_BOOT_FRAMES = 600;
// Frames a level runs at each screen size once it is up: long enough for every block to
// start, settle a little and the mammoth to set off.
constexpr int LOAD_CHECK_FRAMES = 60;
// The level's opening picture for the contact sheet, once its white flash (1 s) has faded.
constexpr int START_SHOT_FRAMES = 66;

struct ScreenSize {
    const char* name;
    int width;
    int height;
};
// The three screens every level is framed for; the replay plays on the first.
constexpr std::array<ScreenSize, 3> SCREENS{
    {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 2340, 1080}}};

// The id does triple duty: catalogue name, scene name to look for and file name of the replay. The
// package is lower-cased for the replay folder but kept as written in the contact sheet names.
struct CatalogueLevel {
    std::string id;
    std::string package;
};

// One row of the table. Copying it copies the two surface pointers, not the pictures, so just one
// copy may go on to free them.
struct LevelResult {
    CatalogueLevel level;
    // Stays false when the level has no scene; the fields below then keep their defaults.
    bool built = false;
    std::array<std::string, SCREENS.size()> loads;  // "ok", or what went wrong
    std::string replay = "-";                       // "ok", or what went wrong
    // Counts from the first boot frame, not from the moment the level came up.
    int frames = 0;
    int cuts = 0;
    double peakMs = 0.0;
    int peakFrame = 0;                  // the frame of the run that took peakMs
    std::vector<std::string> problems;  // the first lines of what went wrong, for below the table
    SDL_Surface* startShot = nullptr;
    SDL_Surface* completeShot = nullptr;

    // A level that is not built yet counts as passed, so it cannot fail the check. For a built
    // one, a text such as "2 err" fails just as "FAIL" does.
    bool passed() const {
        if (!built) return true;
        return replay == "ok" &&
               std::all_of(loads.begin(), loads.end(), [](const std::string& s) { return s == "ok"; });
    }
};

// Draws headless into memory when asked: every frame (the replay's, whose frame times count
// the drawing too) or only the next one (a screen check's last frame). The screen has the
// target's size from the start, so the game lays itself out for it either way.
class CheckRenderer : public eng::ISubsystem {
  public:
    CheckRenderer(int width, int height, bool everyFrame)
        : width_(width), height_(height), everyFrame_(everyFrame) {
        eng::Screen::SetSize(width, height);
    }
    void DrawNext() { drawNext_ = true; }
    void Render() override {
        if (!everyFrame_ && !drawNext_) return;
        // One request buys one frame, so it is cleared before drawing.
        drawNext_ = false;
        // Made on the first frame that is really drawn, so a run that draws nothing creates no
        // renderer.
        if (!renderer_) renderer_ = eng::RenderSystem::CreateHeadless(width_, height_);
        renderer_->DrawFrame();
        drawn_ = true;
    }
    // The last frame drawn, as a new surface the caller frees; null when none was.
    SDL_Surface* LastFrame() const { return drawn_ ? renderer_->ReadPixels() : nullptr; }

  private:
    int width_;
    int height_;
    bool everyFrame_;
    bool drawNext_ = false;
    // Set only after renderer_ exists, which is what lets LastFrame use the renderer without
    // testing it.
    bool drawn_ = false;
    std::unique_ptr<eng::RenderSystem> renderer_;
};

// A save folder of the check's own, so no run sees another's progress and the player's own
// saved game is never read or written.
class ScratchSave {
  public:
    // Points the process-wide save path at a new folder, trying up to 100 random names. Throws
    // when none could be created, before the path or the preferences are touched.
    ScratchSave() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("icefall-check-levels-" + std::to_string(random()));
            std::error_code ec;
            // create_directory returns false for a folder that already exists, so another run's
            // folder is not taken over and the next name is tried.
            if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
        }
        if (path_.empty()) throw std::runtime_error("cannot make a scratch save folder in " + base.string());
        eng::PersistentData::SetPath(path_);
        eng::PlayerPrefs::Reset();
    }
    // The preferences are reset while the path still names the scratch folder, and the folder goes
    // last. The error code keeps a failed removal from throwing out of the destructor.
    ~ScratchSave() {
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still saves into it.
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

  private:
    std::filesystem::path path_;
};

// Error and exception lines logged while it lives.
class ErrorLines {
  public:
    // The callback holds this object's address, so the object must stay where it is until the
    // destructor unsubscribes; that is why copying is deleted.
    ErrorLines() {
        subscription_ = eng::Log::Subscribe([this](const eng::LogLine& line) {
            if (line.severity == eng::LogSeverity::Error || line.severity == eng::LogSeverity::Exception)
                lines_.push_back(line.message);
        });
    }
    ~ErrorLines() { eng::Log::Unsubscribe(subscription_); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    int subscription_ = 0;
    std::vector<std::string> lines_;
};

// One boot of the game straight into a level, as `icefall --level ID` does, in a runtime
// and a save of its own.
class LevelRun {
  public:
    // The caches are emptied before the new renderer can draw, and the restart count is set back
    // because it is static and would carry over from the previous run.
    LevelRun(const std::string& level, const ScreenSize& screen, bool drawEveryFrame) : level_(level) {
        // Textures and materials belong to the renderer of the run that made them.
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        game::LevelRestartCounter::restartCount = -1;
        runtime_.UseVirtualClock();
        eng::Engine::InstallSystems(runtime_, "");
        // The runtime owns the renderer; renderer_ merely points at it and is valid as long as
        // runtime_ is.
        renderer_ = &runtime_.AddSubsystem(
            std::make_unique<CheckRenderer>(screen.width, screen.height, drawEveryFrame));
    }
    // The start level is static, so it is cleared here for whatever boots next. This also runs
    // when Boot returned before subscribing or was not called.
    ~LevelRun() {
        watch_.Unsubscribe();
        game::GameLoaderBehaviour::SetStartLevel(std::nullopt);
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    void Play(eng::Replay replay) { eng::InputSystem::Of(runtime_).Play(std::move(replay)); }

    // Boots and runs frames until the level's scene is the active one; false (and why) when
    // it never was.
    bool Boot(std::string& why) {
        // Set before the boot scene loads, so the level is already chosen when the loader comes to
        // look for it.
        game::GameLoaderBehaviour::SetStartLevel(level_);
        try {
            eng::SceneManager::LoadScene(BOOT_SCENE);
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
        watch_.Subscribe();
        // The level is tested before the limit, so one that comes up on frame 600 still passes;
        // otherwise the message reads "not up after 600 frames". The failure flag stops the wait
        // early.
        while (!LevelIsUp()) {
            if (ran_ >= MAX_BOOT_FRAMES) {
                why = "not up after " + std::to_string(ran_) + " frames";
                return false;
            }
            if (watch_.failed) {
                why = "could not be loaded";
                return false;
            }
            RunFrame();
        }
        return true;
    }
    // Every frame goes through here, so ran_ covers boot and play alike, and both frame limits and
    // the reported peak frame rely on that count.
    void RunFrame() {
        runtime_.RunFrame();
        ++ran_;
    }
    // No active scene counts as not up. The scene is recognised by its name, which has to equal
    // the level ID.
    bool LevelIsUp() const {
        const eng::Scene* active = eng::SceneManager::GetActiveScene();
        return active && active->name() == level_;
    }
    int ran() const { return ran_; }
    const LevelWatch& watch() const { return watch_; }
    CheckRenderer& renderer() { return *renderer_; }

  private:
    std::string level_;
    // Declared before runtime_ so that it is destroyed after it: the scratch folder is still there
    // while the runtime shuts down.
    ScratchSave save_;
    eng::Runtime runtime_;
    CheckRenderer* renderer_ = nullptr;
    LevelWatch watch_;
    int ran_ = 0;
};

// Keeps a problem to one manageable line: 200 characters pass unchanged, while 201 or more are cut
// to 197 plus "...", which is 200 again. An empty list gives an empty string.
std::string FirstOf(const std::vector<std::string>& lines) {
    if (lines.empty()) return "";
    std::string first = lines.front();
    if (first.size() > 200) first = first.substr(0, 197) + "...";
    return first;
}

// "ok", or what went wrong with the level at one screen size.
std::string CheckScreen(const std::string& level, const ScreenSize& screen,
                        std::vector<std::string>& problems) {
    // Declared outside the try block so that it outlives the run and also catches errors logged
    // while the run is built up and torn down.
    ErrorLines errors;
    std::string why;
    try {
        LevelRun run(level, screen, false);
        if (run.Boot(why)) {
            for (int i = 0; i < LOAD_CHECK_FRAMES; ++i) {
                // Asks for the drawing just before frame 60, the last one, so the other 59 run
                // without its cost and the level is still drawn once at this size.
                if (i + 1 == LOAD_CHECK_FRAMES) run.renderer().DrawNext();
                run.RunFrame();
            }
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    // A run is good only with no reason and no logged error. Both kinds of trouble go to the
    // problem list, but a reason takes the table cell as "FAIL"; three logged errors alone give "3
    // err", with the first of them listed.
    if (why.empty() && errors.lines().empty()) return "ok";
    const std::string where = std::string(screen.name) + ": ";
    if (!why.empty()) problems.push_back(where + why);
    if (!errors.lines().empty()) problems.push_back(where + FirstOf(errors.lines()));
    if (!why.empty()) return "FAIL";
    return std::to_string(errors.lines().size()) + " err";
}

// Cuts that went through, told from the sliceable blocks between two frames: a cut block
// is gone, and two copies of it ("<name>(Clone)") are new, in the frame the cut is made.
class CutCounter {
  public:
    // Compares this frame's blocks with those of the previous call by instance ID, since names
    // repeat. The first call finds nothing to compare with and just fills live_.
    void Look() {
        std::map<int, std::string> now;
        for (game::SliceableBehaviour* block :
             eng::GameObject::FindObjectsOfType<game::SliceableBehaviour>(true))
            now.emplace(block->gameObject().GetInstanceID(), block->gameObject().name);
        // A multiset, because the two halves of one block carry the same name.
        std::multiset<std::string> appeared;
        for (const auto& entry : now) {
            if (live_.count(entry.first) == 0) appeared.insert(entry.second);
        }
        for (const auto& entry : live_) {
            if (now.count(entry.first) != 0) continue;
            // If "Ice" vanishes and two "Ice(Clone)" are new, that is one cut. Cutting one of
            // those halves later gives two "Ice(Clone)(Clone)", so the rule holds for pieces of
            // pieces.
            const std::string piece = entry.second + "(Clone)";
            // A block that vanished without two new pieces was removed some other way and is not
            // counted.
            if (appeared.count(piece) < 2) continue;
            // Erasing by iterator takes out one entry, while erasing by name would take out all of
            // that name. Two "Ice" blocks cut in one frame leave four pieces: the first uses two
            // and the second still finds its own two.
            appeared.erase(appeared.find(piece));
            appeared.erase(appeared.find(piece));
            ++cuts_;
        }
        live_ = std::move(now);
    }
    int cuts() const { return cuts_; }

  private:
    std::map<int, std::string> live_;
    int cuts_ = 0;
};

// Fills the replay column, frames, cuts, peak and, when wanted, the two pictures. Failures are
// recorded in the result instead of thrown, so the levels after this one are still checked.
void CheckReplay(LevelResult& result, const LevelCheckOptions& options, bool wantShots) {
    std::string lowerPackage = result.level.package;
    // The character goes in as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lowerPackage.begin(), lowerPackage.end(), lowerPackage.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // With package "Ice" and level "L1" this is ice/L1.json under the replays folder.
    const std::filesystem::path file = options.replays / lowerPackage / (result.level.id + ".json");
    eng::Replay replay;
    try {
        replay = eng::Replay::Load(file.string());
    } catch (const std::exception& e) {
        // Loading fails the same way for an absent and an unreadable file, so the disk is asked
        // which it was.
        result.replay = std::filesystem::exists(file) ? "bad file" : "missing";
        result.problems.push_back("replay: " + std::string(e.what()));
        return;
    }
    ErrorLines errors;
    std::string why;
    try {
        // Pictures need drawing on every frame, because LastFrame returns whatever was drawn last
        // and the completing frame is not known beforehand.
        LevelRun run(result.level.id, SCREENS[0], options.drawReplays || wantShots);
        // Handed over before Boot, so the replay is already in place while the boot frames run.
        run.Play(std::move(replay));
        CutCounter cuts;
        if (run.Boot(why)) {
            const int upAt = run.ran();
            // Stops at completion, at a failed load or at 5400 frames. The limit includes the
            // boot: if that took 120 frames, 5280 are left for play.
            while (!run.watch().completed() && run.ran() < MAX_REPLAY_FRAMES && !run.watch().failed) {
                // Real time, with nothing but RunFrame between the two readings, so counting cuts
                // and copying pictures stay out of the peak. With upAt at 100, frame 102 is the
                // first that can set it.
                const auto started = std::chrono::steady_clock::now();
                run.RunFrame();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                        .count();
                // The frame that loaded the level is the scene load's, and the one that completed
                // it starts loading the next level: neither is a frame of play.
                if (run.ran() > upAt + 1 && !run.watch().completed() && ms > result.peakMs) {
                    result.peakMs = ms;
                    result.peakFrame = run.ran();
                }
                // Has to follow each frame: if frames were skipped, a piece made and cut again in
                // between would go unseen.
                cuts.Look();
                // Taken once. With upAt at 100 that is after frame 166, or on the completing frame
                // if the level ends sooner. A run that stops earlier for another reason leaves the
                // picture null.
                if (wantShots && !result.startShot &&
                    (run.ran() >= upAt + START_SHOT_FRAMES || run.watch().completed()))
                    result.startShot = run.renderer().LastFrame();
            }
            result.frames = run.ran();
            result.cuts = cuts.cuts();
            // The last frame drawn, whether or not the level was completed, so a failed replay
            // shows where it got stuck.
            if (wantShots) result.completeShot = run.renderer().LastFrame();
            const LevelWatch& watch = run.watch();
            if (watch.failed) {
                why = "the level could not be loaded";
            } else if (!watch.completed()) {
                why = "not completed in " + std::to_string(run.ran()) + " frames";
            } else if (watch.completions.size() != 1 || watch.completedLevel() != result.level.id) {
                // A completion came, but more than one was recorded or the first names another
                // level.
                why = "completed " + std::to_string(watch.completions.size()) + " times, first as '" +
                      watch.completedLevel() + "'";
            }
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty()) {
        result.replay = "FAIL";
        result.problems.push_back("replay: " + why);
    }
    if (!errors.lines().empty()) {
        // Logged errors spoil an otherwise good replay but do not replace a "FAIL" set above.
        if (why.empty()) result.replay = std::to_string(errors.lines().size()) + " err";
        result.problems.push_back("replay: " + FirstOf(errors.lines()));
    }
    if (why.empty() && errors.lines().empty()) result.replay = "ok";
}

// The catalogue's levels in play order, each with its package.
std::vector<CatalogueLevel> ReadCatalogue() {
    // Flattens packages, concepts and levels into one list in file order. What the reader throws
    // is left to RunLevelCheck.
    std::vector<CatalogueLevel> levels;
    const std::string file = game::PackagesXMLReader::DEFAULT_FILE_NAME;
    for (const auto& package :
         game::PackagesXMLReader::LoadFromXml(eng::Resources::LoadText("Xml/packages"), file)) {
        // The trailing underscore is needed because concept is a keyword from C++20 on.
        for (const auto& concept_ : package->concepts) {
            for (const auto& entry : concept_->levels)
                levels.push_back({entry->ID, package->ID});
        }
    }
    return levels;
}

// Prints in two passes so that the long problem lines do not break up the columns. The header and
// the row name the three screens one by one, in the order of SCREENS, so a change there has to be
// made here too.
void PrintTable(const std::vector<LevelResult>& results, bool drawn) {
    std::printf("(peak ms: the slowest frame of the replay, %s)\n",
                drawn ? "drawn at 1280 x 720" : "logic and physics, not drawn");
    std::printf("%-24s %-10s %-9s %-7s %-8s %-9s %6s %4s %8s %8s\n", "level", "scene", "16:9", "4:3",
                "19.5:9", "replay", "frames", "cuts", "peak ms", "at frame");
    for (const LevelResult& r : results) {
        if (!r.built) {
            std::printf("%-24s %-10s\n", r.level.id.c_str(), "not built");
            continue;
        }
        std::printf("%-24s %-10s %-9s %-7s %-8s %-9s %6d %4d %8.2f %8d\n", r.level.id.c_str(), "ok",
                    r.loads[0].c_str(), r.loads[1].c_str(), r.loads[2].c_str(), r.replay.c_str(), r.frames,
                    r.cuts, r.peakMs, r.peakFrame);
    }
    for (const LevelResult& r : results) {
        for (const std::string& problem : r.problems)
            std::printf("%s: %s\n", r.level.id.c_str(), problem.c_str());
    }
}

// A label in the game's own font, white, its top left at (x, y) on `sheet`.
void DrawLabel(SDL_Surface* sheet, const std::string& text, int x, int y, int pixelSize) {
    eng::Font& font = eng::Font::Get(eng::Font::DEFAULT_FONT, pixelSize);
    char32_t previous = 0;
    for (const char c : text) {
        // Each byte is taken as one character, which suits plain ASCII labels. The unsigned cast
        // keeps a negative char from turning into a huge code point.
        const char32_t ch = static_cast<unsigned char>(c);
        // Zero marks the start of the text, where there is no pair to kern.
        if (previous) x += font.Kerning(previous, ch);
        previous = ch;
        const eng::Font::Glyph* glyph = font.GetGlyph(ch);
        if (!glyph) continue;
        // A glyph with no texture draws nothing but still moves the pen by its advance; a
        // character with no glyph at all was skipped without moving it.
        if (glyph->texture) {
            SDL_Surface* atlas = glyph->texture->surface();
            SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_BLEND);
            SDL_Rect from = glyph->rect;
            // SDL_BlitSurface writes the clipped rectangle back into its target, so this one is
            // made anew for each glyph.
            SDL_Rect to{x, y, from.w, from.h};
            SDL_BlitSurface(atlas, &from, sheet, &to);
        }
        x += glyph->advance;
    }
}

// One picture per built level, four to a row, each under its level's ID.
bool WriteSheet(const std::filesystem::path& file, const std::string& title,
                const std::vector<LevelResult>& results, bool complete) {
    constexpr int COLUMNS = 4;
    constexpr int THUMB_W = 480;
    constexpr int THUMB_H = 270;
    constexpr int LABEL_H = 40;
    constexpr int GAP = 16;
    constexpr int TITLE_H = 56;
    std::vector<const LevelResult*> shown;
    for (const LevelResult& r : results) {
        if (r.built) shown.push_back(&r);
    }
    const int count = static_cast<int>(shown.size());
    // Rounds up, so 9 levels take 3 rows. With no built level there is still one empty row.
    const int rows = std::max(1, (count + COLUMNS - 1) / COLUMNS);
    // Comes to 2000 pixels: 16 + 4 * (480 + 16). With 3 rows the height is 56 + 3 * 326 + 16 =
    // 1050.
    const int width = GAP + COLUMNS * (THUMB_W + GAP);
    const int height = TITLE_H + rows * (LABEL_H + THUMB_H + GAP) + GAP;
    // SDL_SoftStretchLinear below needs source and target in the same 32-bit format, so this
    // format has to match that of the pictures.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "icefall: cannot make the contact sheet %s: %s\n", file.string().c_str(),
                     SDL_GetError());
        return false;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x1E, 0x2A, 0x38, 0xFF));
    DrawLabel(sheet, title, GAP, 10, 32);
    for (int i = 0; i < count; ++i) {
        const LevelResult& r = *shown[static_cast<std::size_t>(i)];
        // Picture 5 sits in column 1 of row 1, at x = 16 + 496 = 512 and y = 56 + 326 = 382; its
        // label takes the top 40 pixels of the cell.
        const int x = GAP + (i % COLUMNS) * (THUMB_W + GAP);
        const int y = TITLE_H + (i / COLUMNS) * (LABEL_H + THUMB_H + GAP);
        std::string label = r.level.id;
        if (complete && r.replay != "ok") label += " - not completed";
        DrawLabel(sheet, label, x, y + 4, 26);
        SDL_Rect to{x, y + LABEL_H, THUMB_W, THUMB_H};
        SDL_Surface* shot = complete ? r.completeShot : r.startShot;
        if (shot) {
            // From 1280 x 720 to 480 x 270 both sides shrink by the same factor, so the picture is
            // not distorted.
            SDL_SoftStretchLinear(shot, nullptr, sheet, &to);
        } else {
            // A level with no picture gets a plain box, which keeps its place in the grid.
            SDL_FillRect(sheet, &to, SDL_MapRGBA(sheet->format, 0x4A, 0x3F, 0x33, 0xFF));
        }
    }
    const int rc = IMG_SavePNG(sheet, file.string().c_str());
    // Freed before the result is looked at, so success and failure both release it.
    SDL_FreeSurface(sheet);
    if (rc != 0) {
        std::fprintf(stderr, "icefall: cannot write the contact sheet %s: %s\n", file.string().c_str(),
                     IMG_GetError());
        return false;
    }
    std::printf("icefall: contact sheet written to %s\n", file.string().c_str());
    return true;
}

}  // namespace

// The names are checked against the catalogue before a level is booted, so a mistyped one ends the
// command at once instead of after a long run.
int RunLevelCheck(const LevelCheckOptions& options) {
    std::vector<CatalogueLevel> catalogue;
    try {
        catalogue = ReadCatalogue();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icefall: the level catalogue cannot be read: %s\n", e.what());
        return 1;
    }
    const auto inCatalogue = [&catalogue](const std::string& id) {
        return std::any_of(catalogue.begin(), catalogue.end(),
                           [&id](const CatalogueLevel& l) { return l.id == id; });
    };
    for (const std::string& id : options.levels) {
        if (!inCatalogue(id)) {
            std::fprintf(stderr, "icefall: unknown level '%s' (not in %s)\n", id.c_str(),
                         game::PackagesXMLReader::DEFAULT_FILE_NAME);
            return 2;
        }
    }
    if (options.package &&
        std::none_of(catalogue.begin(), catalogue.end(),
                     [&options](const CatalogueLevel& l) { return l.package == *options.package; })) {
        std::fprintf(stderr, "icefall: unknown package '%s' (not in %s)\n", options.package->c_str(),
                     game::PackagesXMLReader::DEFAULT_FILE_NAME);
        return 2;
    }
    std::vector<LevelResult> results;
    // Walking the catalogue instead of the named levels gives catalogue order, and a level named
    // twice is checked once. When both levels and a package are given, a level has to match both.
    for (const CatalogueLevel& level : catalogue) {
        const bool named = options.levels.empty() || std::find(options.levels.begin(), options.levels.end(),
                                                               level.id) != options.levels.end();
        if (!named || (options.package && level.package != *options.package)) continue;
        LevelResult result;
        result.level = level;
        results.push_back(result);
    }
    // The check's own table and problem lines are what it says; the game's log lines (echoed
    // by default) would bury them.
    eng::Log::SetEcho(false);
    for (LevelResult& result : results) {
        // A level in the catalogue without a scene is reported as not built and skipped, which
        // does not count as a failure.
        result.built = eng::Resources::HasScene(result.level.id);
        if (!result.built) continue;
        for (std::size_t s = 0; s < SCREENS.size(); ++s)
            result.loads[s] = CheckScreen(result.level.id, SCREENS[s], result.problems);
        CheckReplay(result, options, options.sheets.has_value());
    }
    eng::Log::SetEcho(true);
    // The same condition decides in CheckReplay whether frames are drawn; keep the two in step or
    // the heading will misdescribe the peak times.
    PrintTable(results, options.drawReplays || options.sheets.has_value());
    int status = 0;
    int failed = 0;
    int built = 0;
    for (const LevelResult& r : results) {
        built += r.built ? 1 : 0;
        failed += r.passed() ? 0 : 1;
    }
    std::printf("icefall: %d level(s) checked, %d built, %d failed\n", static_cast<int>(results.size()),
                built, failed);
    if (failed > 0) status = 6;
    if (options.sheets) {
        std::map<std::string, std::vector<LevelResult>> byPackage;
        // The map sorts by name, so this keeps the packages in the order they first appear.
        std::vector<std::string> order;
        for (LevelResult& r : results) {
            // Has to be asked before the next line, where operator[] creates the entry.
            if (byPackage.count(r.level.package) == 0) order.push_back(r.level.package);
            byPackage[r.level.package].push_back(std::move(r));
            // Moving the struct copies raw pointers and leaves the old ones set. Clearing them
            // makes the copy in byPackage the sole owner, so nothing is freed twice.
            r.startShot = nullptr;
            r.completeShot = nullptr;
        }
        std::error_code ec;
        // An error here is not reported by itself; if the folder is missing, saving the first
        // picture fails and says so.
        std::filesystem::create_directories(*options.sheets, ec);
        try {
            for (const std::string& package : order) {
                const std::vector<LevelResult>& levels = byPackage[package];
                // If a package's start sheet fails, its complete sheet is not tried, but the next
                // package is. Either failure gives status 6 even when the levels passed.
                if (!WriteSheet(*options.sheets / (package + "-start.png"),
                                package + ": each level as it opens", levels, false) ||
                    !WriteSheet(*options.sheets / (package + "-complete.png"),
                                package + ": the frame each replay completes its level", levels, true))
                    status = 6;
            }
        } catch (const std::exception& e) {
            // An exception, unlike a sheet that returns false, ends the writing for the remaining
            // packages. The surfaces are still freed below.
            std::fprintf(stderr, "icefall: cannot write the contact sheets: %s\n", e.what());
            status = 6;
        }
        for (auto& entry : byPackage) {
            for (LevelResult& r : entry.second) {
                SDL_FreeSurface(r.startShot);
                SDL_FreeSurface(r.completeShot);
            }
        }
    }
    // SDL_FreeSurface ignores null, so results whose pictures were handed to byPackage pass
    // through here without effect.
    for (LevelResult& r : results) {
        SDL_FreeSurface(r.startShot);
        SDL_FreeSurface(r.completeShot);
    }
    return status;
}

}  // namespace app
