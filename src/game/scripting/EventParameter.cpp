#include "game/scripting/EventParameter.h"

#include <stdexcept>
#include <string>

namespace game {

eng::GameObject* EventParameter::GetGameObject() const {
    const auto* ref = std::get_if<eng::Ref<eng::GameObject>>(&value);
    return ref ? ref->get() : nullptr;
}

const eng::Collision2D* EventParameter::GetCollision2D() const {
    return std::get_if<eng::Collision2D>(&value);
}

eng::Collider2D* EventParameter::GetCollider2D() const {
    const auto* ref = std::get_if<eng::Ref<eng::Collider2D>>(&value);
    return ref ? ref->get() : nullptr;
}

float EventParameter::GetFloat() const {
    if (const float* number = std::get_if<float>(&value)) return *number;
    throw std::logic_error(std::string("event parameter is a ") + KindName() + ", not a float");
}

int EventParameter::GetInt() const {
    if (const int* number = std::get_if<int>(&value)) return *number;
    throw std::logic_error(std::string("event parameter is a ") + KindName() + ", not an int");
}

const char* EventParameter::KindName() const {
    switch (value.index()) {
        case 0:
            return "game object";
        case 1:
            return "collision";
        case 2:
            return "collider";
        case 3:
            return "float";
        default:
            return "int";
    }
}

}  // namespace game
