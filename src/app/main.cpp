// Icefall's command line. The window and headless frame loops arrive with the engine's
// rendering; for now the program answers --version and --help.
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void PrintHelp() {
    std::puts(
        "Icefall " ICEFALL_VERSION " - slice blocks, share fractions, get the mammoth home.\n"
        "\n"
        "Usage: icefall [options]\n"
        "  --help        show this help\n"
        "  --version     print the version\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::puts("icefall " ICEFALL_VERSION);
            return 0;
        }
        std::fprintf(stderr, "icefall: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    PrintHelp();
    return 0;
}
