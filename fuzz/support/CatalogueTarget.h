#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzHarness.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"
#include "game/common/DataError.h"

namespace fuzz {

// The game's XML catalogues (Xml/shapes, Xml/fractions, Xml/jagged_edges): the input is
// read as the catalogue's text; when it reads, it replaces the shipped catalogue and the
// block gallery (blocks of several shapes, jagged edges, the sixteenths) plays for a few
// frames on it, so the blocks, the physics and the renderer use what was read.
// `read(text)` reads a catalogue from text and throws DataError on a bad one; `reset()`
// drops the game's loaded copy so the next use reads the file again.
template <class ReadText, class ResetLibrary>
void FuzzCatalogue(const std::uint8_t* data, std::size_t size, std::string_view fileName, ReadText read,
                   ResetLibrary reset) {
    constexpr int FRAMES = 10;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Accept<game::DataError>::Run([&] { read(text); })) return;
    ScratchAssets::Write(fileName, data, size);
    reset();
    // A catalogue that reads may still lack what the gallery asks for (a shape ID): those
    // lookups are the game's documented data errors too.
    Accept<game::DataError, eng::SceneLoadError>::Run([] { PlayScene("BlockGallery", FRAMES); });
    reset();
}

}  // namespace fuzz
