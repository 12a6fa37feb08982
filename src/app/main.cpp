// Icefall's command line. With no flags the game boots in its window (Boot: the services, the
// loading screen, then the main menu or the saved level); `--level ID` goes straight to one
// level of the catalogue; headless runs do the same, or load one scene, on the virtual clock
// (1/60 s a frame), drawing into memory.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelCheck.h"
#include "app/LevelWatch.h"
#include "app/RenderApp.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/common/DataError.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/progress/PackagesXMLReader.h"
#include "game/progress/SaveInfo.h"
#include "game/services/LocalizationManager.h"
#include "game/services/PMAnalytics.h"
#include "game/shell/GameLoaderBehaviour.h"

namespace {

// The text is one printf format: the drawing options' help goes in at its %s, and a literal
// percent sign added here would have to be doubled. ICEFALL_VERSION is joined to it at compile
// time, so it has to be a string literal.
void PrintHelp() {
    std::printf("Icefall " ICEFALL_VERSION
                " - slice blocks, share fractions, get the mammoth home.\n"
                "\n"
                "Usage: icefall [options]\n"
                "  --help            show this help\n"
                "  --version         print the version\n"
                "  --save-info       describe the saved game on this device (changes nothing)\n"
                "  --headless        run with no window on the virtual clock (1/60 s a frame)\n"
                "  --scene NAME      the scene to load (assets/scenes/NAME.json) instead of booting\n"
                "  --level ID        start the services and go straight to level ID of the catalogue\n"
                "  --expect-level-complete\n"
                "                    (headless, with --level) end the run when the level is completed;\n"
                "                    running out of frames first is a failure\n"
                "  --frames N        frames to run in headless mode (default 1)\n"
                "  --replay FILE     feed the input recorded in FILE (JSON) into the run\n"
                "  --assets DIR      the asset folder (default: ICEFALL_ASSETS, or next to the program)\n"
                "  --check-levels [ID...]\n"
                "                    check the named levels (all of the catalogue when none are named):\n"
                "                    scene, loading at 16:9, 4:3 and 19.5:9, the completing replay\n"
                "                    REPLAYS/<package in lower case>/<ID>.json; prints a table\n"
                "  --replays DIR     (with --check-levels) the replays' folder (default tests/levels)\n"
                "  --package ID      (with --check-levels) only the levels of that package\n"
                "  --sheets DIR      (with --check-levels) also write each package's contact sheets,\n"
                "                    DIR/<package>-start.png and DIR/<package>-complete.png\n"
                "  --logic-only      (with --check-levels) play the replays without drawing them: the\n"
                "                    slowest frame is then logic and physics alone (CI's check)\n"
                "  --language CODE   show the game in that language (EN, FR, ES, JA) as if the device\n"
                "                    were set to it\n"
                "%s"
                "\n"
                "With neither --scene nor --level the game boots as it does for a player.\n"
                "\n"
                "Exit status: 0 when the run finished without errors, 1 when the scene, the level or the\n"
                "replay could not be loaded, 2 for a bad command line or a level not in the catalogue,\n"
                "3 when errors or exceptions were logged (or the screenshot was not written), 4 when no\n"
                "window could be opened, 5 when --expect-level-complete ran out of frames first, 6 when\n"
                "--check-levels found a built level failing (a level with no scene yet is no failure).\n",
                app::RenderOptionsHelp());
}

// What the command line asked for, filled by main's loop and acted on only after the whole line
// has been read. An empty `scene`, `level` or `replay` counts as not given. `frames` and
// `expectLevelComplete` matter to headless runs alone.
struct Options {
    bool headless = false;
    std::string scene;
    std::string level;
    bool expectLevelComplete = false;
    int frames = 1;
    std::optional<std::string> assets;
    std::optional<std::string> language;
    app::RenderOptions render;
    std::string replay;
    bool checkLevels = false;
    app::LevelCheckOptions check;
};

// Zero is accepted, unlike for the screenshot's frame: a headless run of 0 frames loads the scene
// and prints its summary without running a frame. "-1", "5x" and empty text are refused.
bool ParseCount(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// The scene every run that is not a single-scene run starts from.
constexpr const char* BOOT_SCENE = "Boot";

// 0 when `level` is in the shipped catalogue; else the message printed and exit status 2
// (or 1 when the catalogue itself cannot be read).
// Runs the game as if the device were set to `code`, one of the languages the asset folder
// holds a string table for; 2 (after saying which ones there are) for any other.
int UseLanguage(const std::string& code) {
    const std::vector<game::LocalizationLanguage> shipped = game::LocalizationManager::ShippedLanguages();
    // Empty when the code names no language known to the game. A known language is still refused
    // below if the asset folder has no table for it.
    const std::optional<game::LocalizationLanguage> lang = game::LocalizationLanguages::FromCode(code);
    bool found = false;
    std::string list;
    // The loop does not stop at a match, because the same pass gathers the names for the refusal's
    // message.
    for (const game::LocalizationLanguage s : shipped) {
        found = found || (lang && *lang == s);
        list += (list.empty() ? "" : ", ") + std::string(game::LocalizationLanguages::NameOf(s));
    }
    if (!found) {
        std::fprintf(stderr, "icefall: --language: '%s' is not a language of the game (one of: %s)\n",
                     eng::ClipText(code).c_str(),
                     list.empty() ? "none found in the asset folder" : list.c_str());
        return 2;
    }
    // `found` can be true only if `lang` held a value, so the dereference relies on the return
    // above.
    eng::SystemLanguages::SetOverride(game::LocalizationLanguages::LocaleOf(*lang));
    return 0;
}

// Looks through each package's concepts and their levels and stops at the first matching ID. The
// result is an exit status that main returns as it is: 0 lets the run go on, 1 means the catalogue
// could not be read and 2 that it has no such level.
int CheckLevelInCatalogue(const std::string& level) {
    const std::string file = game::PackagesXMLReader::DEFAULT_FILE_NAME;
    // Covers both reading the text and parsing it, so either failure ends in the same message and
    // status 1.
    try {
        for (const auto& package :
             game::PackagesXMLReader::LoadFromXml(eng::Resources::LoadText("Xml/packages"), file)) {
            // The trailing underscore is needed because `concept` is a keyword since C++20.
            for (const auto& concept_ : package->concepts) {
                for (const auto& entry : concept_->levels) {
                    if (entry->ID == level) return 0;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icefall: the level catalogue cannot be read: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "icefall: unknown level '%s' (not in %s)\n", level.c_str(), file.c_str());
    return 2;
}

// Runs up to the wanted number of frames on the virtual clock and turns what happened into an exit
// status. Two sources feed it: the log subscription counts errors, and the LevelWatch tells
// whether the level failed or was completed. A failed load gives 1, a missed completion 5, and
// counted problems give 3 only if nothing else went wrong.
int RunHeadless(const Options& options) {
    // No scene means booting, which is also how `--level` gets to its level: main has already
    // handed the ID to the game's loader.
    const bool booting = options.scene.empty();
    const std::string scene = booting ? BOOT_SCENE : options.scene;
    int problems = 0;
    // Subscribed before the runtime exists and dropped after it is gone, so errors logged while it
    // is set up or torn down count too. The callback refers to the local `problems`, so the
    // subscription must not outlive this function.
    const int subscription = eng::Log::Subscribe([&problems](const eng::LogLine& line) {
        if (line.severity == eng::LogSeverity::Error || line.severity == eng::LogSeverity::Exception)
            ++problems;
    });
    int status = 0;
    {
        // The runtime lives in its own block so that it is destroyed before the error count is
        // read.
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        // May be more than `--frames` asked for: with the default of 1 and a screenshot at frame
        // 30, 30 frames are run.
        const int frames = app::FramesNeeded(options.frames, options.render);
        // A failure here is only noted: the scene is then not loaded, the frame loop is skipped
        // and the function ends with status 1.
        if (!eng::Engine::InstallSystems(runtime, options.replay)) status = 1;
        // Its callbacks hold the address of this object, so it has to stay in place from Subscribe
        // to Unsubscribe.
        app::LevelWatch watch;
        try {
            // Attached before the scene loads, because the renderer's constructor sets the screen
            // size that the scene is laid out against.
            app::AttachHeadlessRenderer(runtime, options.render, frames);
            if (status == 0) eng::SceneManager::LoadScene(scene);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "icefall: %s\n", e.what());
            status = 1;
        }
        if (status == 0) {
            // Subscribed before the first frame runs, so a completion or a failure during any
            // frame of the loop is seen. If there is no navigation manager, the watch stays empty
            // and the loop simply runs its frames.
            watch.Subscribe();
            int ran = 0;
            while (ran < frames) {
                runtime.RunFrame();
                ++ran;
                // A failed load ends the run early only if a level was asked for; a booted game or
                // a single scene keeps running.
                if (watch.failed && !options.level.empty()) break;
                // Without the flag, the run goes on to its last frame even after the level is
                // completed.
                if (watch.completed() && options.expectLevelComplete) break;
                // The game asked to end (the crash dialog's close button, a quit command).
                if (eng::Application::isQuitRequested()) break;
            }
            watch.Unsubscribe();
            // A missing screenshot counts as a problem like a logged error, and so leads to status
            // 3. It must be checked inside this block, while the renderer exists.
            if (!app::CheckScreenshot(runtime, options.render)) ++problems;
            std::size_t objects = 0;
            // The list can hold null entries, which are left out of the count.
            for (const auto* go : runtime.objects())
                objects += go ? 1 : 0;
            // The scene on show may no longer be the one loaded at the start, as booting leads on
            // to others. The requested name stands in when no scene is active.
            const eng::Scene* active = eng::SceneManager::GetActiveScene();
            const std::string shown = active ? active->name() : scene;
            std::printf("icefall: ran %d frames of scene %s (%zu objects, %.3f s of game time)\n", ran,
                        shown.c_str(), objects, eng::Runtime::Current().clock().time);
            // Tested first, so a level that did not load gives status 1 rather than 5 when its
            // completion was expected too.
            if (!options.level.empty() && watch.failed) {
                std::fprintf(stderr, "icefall: level '%s' could not be loaded\n", options.level.c_str());
                status = 1;
            } else if (options.expectLevelComplete) {
                // The order matters: completedLevel() reads the first entry of the list, which
                // must not be empty. Since only that first completion is compared, finishing
                // another level before the requested one gives status 5.
                if (watch.completed() && watch.completedLevel() == options.level) {
                    std::printf("icefall: level %s completed after %d frames\n", options.level.c_str(), ran);
                } else {
                    std::fprintf(stderr, "icefall: level '%s' was not completed in %d frames\n",
                                 options.level.c_str(), ran);
                    status = 5;
                }
            }
        }
    }
    eng::Log::Unsubscribe(subscription);
    // An earlier status is kept: a run that ended with 1 or 5 does not become 3 because errors
    // were logged as well, and the count is then not printed.
    if (status == 0 && problems > 0) {
        std::fprintf(stderr, "icefall: %d error(s) logged during the run\n", problems);
        status = 3;
    }
    return status;
}

}  // namespace

// Works in a fixed order: read all the options, refuse combinations that do not fit, set up
// assets, language and level, then run one of three modes. Whatever is refused before the run
// returns at once, while a run that has started goes through the report and the wait at the end.
int main(int argc, char** argv) {
    // Comes first so that reading the command line and checking the catalogue count towards the
    // time to the first frame.
    app::FirstFrame::MarkMainStarted();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps `i` onto the option's value, so the loop's ++i then passes over it. It prints the
        // message itself when nothing follows, which is why the callers below just return 2.
        const auto value = [&](const char* name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "icefall: %s needs a value (try --help)\n", name);
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // Acts as soon as it is met: what follows on the line is not read, but an error in an
        // option before it has already ended the program with 2.
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::puts("icefall " ICEFALL_VERSION);
            return 0;
        }
        if (arg == "--save-info") return game::SaveInfo::PrintForThisDevice(std::cout);
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scene") {
            auto v = value("--scene");
            if (!v) return 2;
            options.scene = std::string(*v);
        } else if (arg == "--level") {
            auto v = value("--level");
            if (!v) return 2;
            options.level = std::string(*v);
        } else if (arg == "--expect-level-complete") {
            options.expectLevelComplete = true;
        } else if (arg == "--frames") {
            auto v = value("--frames");
            if (!v) return 2;
            if (!ParseCount(*v, options.frames)) {
                // A string_view carries a length and no promise of a closing null, so the length
                // is passed to printf.
                std::fprintf(stderr, "icefall: --frames needs a whole number of frames, got '%.*s'\n",
                             static_cast<int>(v->size()), v->data());
                return 2;
            }
        } else if (arg == "--replay") {
            auto v = value("--replay");
            if (!v) return 2;
            options.replay = std::string(*v);
        } else if (arg == "--check-levels") {
            options.checkLevels = true;
            // Takes level IDs up to the next argument that begins with two dashes, or to the end:
            // "--check-levels A B --logic-only" gives A and B and leaves the last for the loop. No
            // IDs at all leaves the list empty.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                options.check.levels.emplace_back(argv[++i]);
        } else if (arg == "--replays") {
            auto v = value("--replays");
            if (!v) return 2;
            options.check.replays = std::string(*v);
        } else if (arg == "--package") {
            auto v = value("--package");
            if (!v) return 2;
            options.check.package = std::string(*v);
        } else if (arg == "--logic-only") {
            options.check.drawReplays = false;
        } else if (arg == "--sheets") {
            auto v = value("--sheets");
            if (!v) return 2;
            options.check.sheets = std::string(*v);
        } else if (arg == "--language") {
            auto v = value("--language");
            if (!v) return 2;
            options.language = std::string(*v);
        } else if (arg == "--assets") {
            auto v = value("--assets");
            if (!v) return 2;
            options.assets = std::string(*v);
        } else if (const int taken = app::ParseRenderOption(argc, argv, i, options.render); taken != 0) {
            if (taken < 0) return 2;
        } else {
            std::fprintf(stderr, "icefall: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    // Combinations are checked once the line is read, so the order of the options makes no
    // difference.
    if (!options.scene.empty() && !options.level.empty()) {
        std::fprintf(stderr, "icefall: --scene and --level cannot be used together\n");
        return 2;
    }
    if (options.expectLevelComplete && (options.level.empty() || !options.headless)) {
        std::fprintf(stderr, "icefall: --expect-level-complete needs --headless and --level ID\n");
        return 2;
    }
    if (options.checkLevels &&
        (!options.scene.empty() || !options.level.empty() || !options.replay.empty())) {
        std::fprintf(stderr,
                     "icefall: --check-levels plays each level with its own replay: no --scene, --level "
                     "or --replay\n");
        return 2;
    }
    // Must come before the language and the level are checked, since both the string tables and
    // the catalogue are read from this folder.
    if (options.assets) eng::Resources::SetAssetRoot(*options.assets);
    if (options.language) {
        if (const int refused = UseLanguage(*options.language); refused != 0) return refused;
    }
    if (!options.level.empty()) {
        if (const int refused = CheckLevelInCatalogue(options.level); refused != 0) return refused;
        // Has to be set before the boot scene runs, as the loader takes the level to start from
        // it.
        game::GameLoaderBehaviour::SetStartLevel(options.level);
    }
    // Before any scene: the engine's own analytics stay off in this edition.
    game::PMAnalytics::OnBeforeFirstSceneLoads();
    int status = 0;
    // Checking levels wins over `--headless` when both are given.
    if (options.checkLevels) {
        status = app::RunLevelCheck(options.check);
    } else if (options.headless) {
        status = RunHeadless(options);
    } else {
        // FirstScene is asked only when no scene was named, and it looks in the asset folder, so
        // it too depends on the root set above.
        status = app::RunWindow(options.scene.empty() ? app::FirstScene() : options.scene, options.render,
                                options.replay);
    }
    // Printed before the wait below, so the line is not held back by a request that is still open.
    if (options.render.reportFirstFrame) app::FirstFrame::Report();
    // A crash report may still be on its way (the crash dialog's button quits): it gets up to
    // 2 s of real time, then the program ends either way, with its own status.
    eng::WebRequest::WaitForAllBeforeExit(status, eng::WebRequest::kExitWait);
    return status;
}
