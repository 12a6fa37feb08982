#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scripting/EventParameter.h"

namespace game {

class GameObjectFinder;

}  // namespace game

namespace eng {

// A finder in a level file: {"go": object id} or {"goName": name, "isPrefix": bool}. One
// that names no target at all (no "go", an empty or missing "goName") is a load error.
template <>
struct FieldTraits<game::GameObjectFinder> {
    static void Read(const nlohmann::json& value, game::GameObjectFinder& out, ReadContext& ctx);
    static void Copy(game::GameObjectFinder& dst, const game::GameObjectFinder& src, CloneContext& ctx);
};

}  // namespace eng

namespace game {

// Which objects an object command acts on: one object referred to directly, the first
// active object of a name, or every active object whose name starts with a prefix. A name
// that no object has may still name an object of the event ("go1" is the colliding
// object, "go2" the second piece of a cut...).
class GameObjectFinder {
  public:
    static constexpr const char* NO_TARGET_MESSAGE =
        "GameObjectFinder requires a valid game object name to be specified.";

    GameObjectFinder() = default;
    GameObjectFinder(eng::GameObject* goArg, std::string goNameArg, bool isPrefixArg);

    eng::Ref<eng::GameObject> go;
    std::string goName;
    bool isPrefix = false;

    // The targets now: the referred object while it exists (nothing once it is gone);
    // else by name among the active objects (a prefix: all of them, in the order of the
    // engine's object ids); else, for an exact name, the event's parameter of that key
    // when it holds a live object. Throws std::runtime_error (NO_TARGET_MESSAGE) when the
    // finder names no target: no direct reference and an empty name.
    std::vector<eng::Ref<eng::GameObject>> GetGameObjectsForCommand(const EventParameters& parameters) const;

    // Whether this finder was given an object (it may be gone since).
    bool HasDirectReference() const { return directReference_; }
    bool NamesATarget() const { return directReference_ || !goName.empty(); }

  private:
    friend struct eng::FieldTraits<GameObjectFinder>;
    // Set with the reference: a file's "go" is resolved only once the whole file is read,
    // and a handle reads as none both before that and once its object is gone.
    bool directReference_ = false;
};

}  // namespace game
