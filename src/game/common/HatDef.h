#pragma once

#include <optional>
#include <string>

namespace game {

// One hat of the hats catalogue (Xml/hats.xml). Offsets are in world units for a mammoth at
// scale 1; the mammoth places its head sprite at (x, -y) from its hat anchor.
struct HatDef {
    std::string ID;
    // Sprite name in the hats sheet; none when the hat draws nothing on the head.
    std::optional<std::string> travelerHeadImage;
    float travelerHeadOffsetX = 0.0f;
    float travelerHeadOffsetY = 0.0f;
    // The hat as a travel node shows it; kept with the record, drawn by nothing yet.
    std::optional<std::string> travelNodeImage;
    float travelNodeOffsetX = 0.0f;
    float travelNodeOffsetY = 0.0f;
    // Not won yet. "NoHat" is never locked.
    bool isLocked = true;
};

}  // namespace game
