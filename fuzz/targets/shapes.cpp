// The block shapes catalogue (assets/Xml/shapes.xml).
#include "CatalogueTarget.h"
#include "game/shapes/ShapeLibrary.h"

// Hands each input to the shared catalogue helper with two callbacks, one that parses text into
// shapes and one that resets the library instance.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzCatalogue(
        data, size, game::ShapeLibrary::FILE_NAME,
        [](std::string_view text) { game::ShapeLibrary::FromText(text); },
        [] { game::ShapeLibrary::instance.Reset(); });
    return 0;
}
