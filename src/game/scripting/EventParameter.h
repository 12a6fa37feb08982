#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace game {

// One value an event hands to its commands: a scene object, a collision record (or, from a
// trigger area, the other collider), a 32-bit float or a 32-bit int. Objects are held by
// handle, so a value read after its object is gone reads as absent.
class EventParameter {
  public:
    using Value =
        std::variant<eng::Ref<eng::GameObject>, eng::Collision2D, eng::Ref<eng::Collider2D>, float, int>;

    explicit EventParameter(eng::GameObject* gameObject) : value(eng::Ref<eng::GameObject>(gameObject)) {}
    explicit EventParameter(eng::Collision2D collision) : value(std::move(collision)) {}
    explicit EventParameter(eng::Collider2D* collider) : value(eng::Ref<eng::Collider2D>(collider)) {}
    explicit EventParameter(float number) : value(number) {}
    explicit EventParameter(int number) : value(number) {}

    // The object when this holds one (null once it is destroyed), else null.
    eng::GameObject* GetGameObject() const;
    // The collision record when this holds one, else null.
    const eng::Collision2D* GetCollision2D() const;
    // The other collider when this holds one (a trigger area's events), else null.
    eng::Collider2D* GetCollider2D() const;
    // The number; a value of another kind throws std::logic_error naming both kinds.
    float GetFloat() const;
    int GetInt() const;
    // "game object", "collision", "collider", "float" or "int".
    const char* KindName() const;

  private:
    Value value;
};

// The parameters of one raise, keyed as "go", "go1", "go2", "originalgo", "collision",
// "factor", "RESTART_COUNT", "size". Built by the raiser for that raise and shared by every
// command it runs, later scheduled runs included; null for an event raised without any.
using EventParameterMap = std::map<std::string, EventParameter, std::less<>>;
using EventParameters = std::shared_ptr<const EventParameterMap>;

}  // namespace game
