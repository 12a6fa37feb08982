#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {
class Runtime;
}

// What every fuzz target shares. A target feeds one input to one loader the way the game
// reads that kind of file, and sorts the outcome:
// - the loader's documented "this file is bad" errors (the exception types a target lists in
//   Accept<...>) are the normal answer to a bad file;
// - anything else is a finding: a crash, an abort, a sanitizer report, a leak, a timeout, an
//   out-of-memory, and any other exception, which Accept reports with its type and aborts on,
//   so libFuzzer keeps the input as a reproducer.
namespace fuzz {

// Once per process, from LLVMFuzzerInitialize: dummy video and sound drivers, a temporary
// user data folder, the engine's built-in types, the log kept off standard error (set
// ICEFALL_FUZZ_ECHO=1 to see it when replaying a reproducer), and the scratch asset folder.
void Init();

// The asset folder the targets load from: a temporary folder whose entries point at the
// build's copy of the shipped assets, so the input written into it sits among the shipped
// files it may refer to (templates, sprites, clips) and the loaders read it by asset path as
// the game does. Write() replaces the file at `relativePath` (e.g. "scenes/FuzzInput.json").
class ScratchAssets {
  public:
    static const std::filesystem::path& Root();
    static void Write(std::string_view relativePath, const std::uint8_t* data, std::size_t size);
    static void Write(std::string_view relativePath, std::string_view text);
};

// A fresh runtime with the engine's subsystems and a small headless renderer, as the game
// program runs headless: loads `sceneName` from the asset folder and runs `frames` frames.
// The scene load throws what SceneManager::LoadScene documents; errors inside the frames are
// caught and logged by the engine itself.
// `setup` runs on the new runtime before the load (a replay to play, say).
void PlayScene(const std::string& sceneName, int frames,
               const std::function<void(eng::Runtime&)>& setup = nullptr);

// A folder of `name` under the temporary user data folder, emptied and made again: a target
// that reads from the player's data folder writes each input there. Call after Init().
std::filesystem::path EmptyDataFolder(const std::string& name);

// A file's bytes as they are on disk (empty when it cannot be read).
std::string ReadBytes(const std::filesystem::path& file);

[[noreturn]] void Finding(const std::string& what);

std::string TypeName(const std::exception& e);

// The documented refusals seen since the list was last cleared ("Type: message"), for the
// regression-case runner, which checks that a case is refused for the expected reason.
std::vector<std::string>& Refusals();

// With ICEFALL_FUZZ_ECHO=1, prints a documented refusal (its type and message) to standard
// error, to see what a loader said about an input being replayed.
void EchoRefusal(const std::exception& e);

// For a local hunt past a finding already known: ICEFALL_FUZZ_KNOWN holds texts separated by
// '|' (e.g. "out_of_range.406"); an undocumented exception whose message contains one of them
// is let pass. scripts/fuzz never sets it, so CI sees every finding.
bool IsKnown(std::string_view message);

// Runs `load`; an exception of one of the `Documented` types is the expected refusal of a
// bad file and returns false; any other exception is a finding.
template <class... Documented>
struct Accept {
    template <class F>
    static bool Run(F&& load) {
        try {
            load();
            return true;
        } catch (const std::exception& e) {
            if ((... || (dynamic_cast<const Documented*>(&e) != nullptr))) {
                EchoRefusal(e);
                return false;
            }
            if (IsKnown(e.what())) return false;
            Finding("undocumented exception " + TypeName(e) + ": " + e.what());
        } catch (...) {
            Finding("an exception that is not a std::exception");
        }
    }
};

}  // namespace fuzz
