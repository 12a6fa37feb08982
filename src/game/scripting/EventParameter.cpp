/*
 * Typed reads of the variant behind an event parameter. Object and collision reads answer a kind
 * mismatch with null, while number reads throw, because no float or int could stand for absence.
 */
#include "game/scripting/EventParameter.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

// Merges several lambdas into one callable, so std::visit picks the one that fits the held
// alternative.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

eng::GameObject* EventParameter::GetGameObject() const {
    const auto* ref = std::get_if<eng::Ref<eng::GameObject>>(&value);
    return ref ? ref->get() : nullptr;
}

const eng::Collision2D* EventParameter::GetCollision2D() const {
    // Points into this parameter, so the result must not outlive it.
    return std::get_if<eng::Collision2D>(&value);
}

eng::Collider2D* EventParameter::GetCollider2D() const {
    const auto* ref = std::get_if<eng::Ref<eng::Collider2D>>(&value);
    return ref ? ref->get() : nullptr;
}

float EventParameter::GetFloat() const {
    // Numbers are not converted: a parameter built from the int 2 throws here instead of reading
    // as 2.0.
    if (const float* f = std::get_if<float>(&value)) return *f;
    throw std::logic_error(std::string("event parameter read as float holds a ") + KindName());
}

int EventParameter::GetInt() const {
    if (const int* i = std::get_if<int>(&value)) return *i;
    throw std::logic_error(std::string("event parameter read as int holds a ") + KindName());
}

const char* EventParameter::KindName() const {
    // There is no catch-all, so a new kind that none of these lambdas accepts fails to compile.
    return std::visit(Overloaded{[](const eng::Ref<eng::GameObject>&) { return "game object"; },
                                 [](const eng::Collision2D&) { return "collision"; },
                                 [](const eng::Ref<eng::Collider2D>&) { return "collider"; },
                                 [](float) { return "float"; }, [](int) { return "int"; }},
                      value);
}

}  // namespace game
