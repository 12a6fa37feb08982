#pragma once

#include <cstdint>

namespace eng {
class Object;
class GameObject;
}  // namespace eng

namespace game {

// Marks objects made at run time (meshes' holders, helper objects of the slicer and the
// chains) as not to be written out when a scene is saved. The marks live here, keyed by
// the object, until the engine's objects carry hide flags themselves; anything that saves
// a scene asks IsSerializationPrevented.
class HideFlagsHelper {
  public:
    static constexpr std::uint32_t DONT_SAVE_IN_EDITOR = 4;
    static constexpr std::uint32_t DONT_SAVE_IN_BUILD = 16;
    static constexpr std::uint32_t DONT_SAVE = DONT_SAVE_IN_EDITOR | DONT_SAVE_IN_BUILD;  // 0x14

    static void PreventSerialization(eng::Object* o);
    // Depth first in child order; the one-argument form covers the whole hierarchy.
    static void PreventSerialization(eng::GameObject* go) { PreventSerialization(go, true); }
    static void PreventSerialization(eng::GameObject* go, bool recursive);

    // The hide-flag bits added to a live object (0 for unmarked, null or destroyed ones).
    static std::uint32_t GetHideFlags(const eng::Object* o);
    static bool IsSerializationPrevented(const eng::Object* o) {
        return (GetHideFlags(o) & DONT_SAVE) == DONT_SAVE;
    }
};

}  // namespace game
