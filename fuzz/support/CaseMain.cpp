// Replays the regression cases of the fuzz targets outside libFuzzer, in the ordinary debug and
// sanitizer builds: every input once found to crash, hang or exhaust memory, fed through its
// target exactly as libFuzzer fed it. One program holds every target (`fuzzcases TARGET
// FOLDER...` runs one, in a process of its own, as libFuzzer does). A case is a file NAME beside
// NAME.expected, one line the outcome must contain: the message of the loader's refusal, or a line the engine
// logged while the input ran; or "loads cleanly" for an input that must now load with no refusal and no error
// logged. A finding still aborts the program, so the test fails with its text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "engine/core/Log.h"

// Each target's entry points, renamed at compile time (fuzz/CMakeLists.txt) so they can share
// this program: fuzzcase_<target>_Initialize and fuzzcase_<target>_TestOneInput.
#define ICEFALL_FUZZ_TARGET(name)                                         \
    extern "C" int fuzzcase_##name##_Initialize(int* argc, char*** argv); \
    extern "C" int fuzzcase_##name##_TestOneInput(const std::uint8_t*, std::size_t);
#include "FuzzCaseTargets.inc"
#undef ICEFALL_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*initialize)(int*, char***);
    int (*testOneInput)(const std::uint8_t*, std::size_t);
};

#define ICEFALL_FUZZ_TARGET(name) {#name, &fuzzcase_##name##_Initialize, &fuzzcase_##name##_TestOneInput},
constexpr Target TARGETS[] = {
#include "FuzzCaseTargets.inc"
};
#undef ICEFALL_FUZZ_TARGET

}  // namespace

namespace {

namespace fs = std::filesystem;

// The expected line of a case that must load with no refusal and no error logged.
const std::string CLEAN = "loads cleanly";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// True when the case's outcome holds its expected line; prints what it saw otherwise.
bool RunCase(const Target& target, const fs::path& input) {
    const fs::path expectedFile = input.string() + ".expected";
    if (!fs::exists(expectedFile)) {
        std::printf("FAIL %s: no %s beside it\n", input.c_str(), expectedFile.filename().c_str());
        return false;
    }
    const std::string expected = FirstLine(ReadBytes(expectedFile));
    std::vector<std::string> seen;
    const int subscription = eng::Log::Subscribe([&seen](const eng::LogLine& line) {
        seen.push_back(std::string(eng::ToString(line.severity)) + ": " + line.message);
    });
    fuzz::Refusals().clear();
    const std::string bytes = ReadBytes(input);
    target.testOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    eng::Log::Unsubscribe(subscription);
    for (const std::string& refusal : fuzz::Refusals())
        seen.push_back("refused: " + refusal);
    const bool found = expected == CLEAN
                           ? std::none_of(seen.begin(), seen.end(),
                                          [](const std::string& s) {
                                              return s.rfind("refused: ", 0) == 0 ||
                                                     s.rfind("error: ", 0) == 0 ||
                                                     s.rfind("exception: ", 0) == 0;
                                          })
                           : std::any_of(seen.begin(), seen.end(), [&expected](const std::string& s) {
                                 return s.find(expected) != std::string::npos;
                             });
    if (found) {
        std::printf("ok %s\n", input.filename().c_str());
        return true;
    }
    std::printf("FAIL %s: expected a refusal or log line containing\n  %s\nbut saw:\n", input.c_str(),
                expected.c_str());
    for (const std::string& s : seen)
        std::printf("  %s\n", s.substr(0, 400).c_str());
    if (seen.empty()) std::printf("  (nothing: the input loaded and ran without a word)\n");

    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const Target* target = nullptr;
    for (const Target& t : TARGETS) {
        if (argc >= 2 && std::strcmp(argv[1], t.name) == 0) target = &t;
    }
    if (!target || argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CASE_FOLDER...\n", argv[0]);
        return 2;
    }
    target->initialize(&argc, &argv);
    int failures = 0;
    int cases = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::directory_iterator(argv[i])) {
            if (entry.is_regular_file() && entry.path().extension() != ".expected")
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs) {
            ++cases;
            if (!RunCase(*target, input)) ++failures;
        }
    }
    std::printf("%d of %d cases as expected\n", cases - failures, cases);
    return failures == 0 && cases > 0 ? 0 : 1;
}
