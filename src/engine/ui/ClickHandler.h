#pragma once

#include <optional>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

// A call bound in scene data: the method `method` (registered with the type registry) of
// the component of class `component` on the object `target`, e.g.
//   {"target": 12, "component": "MuteButtonBehaviour", "method": "OnClickMute"}.
// With "argument" (a whole number) the method is one that takes it, e.g. a digit key's
//   {"target": 3, "component": "ParentalGateManager", "method": "OnClickDigitButton", "argument": 7}.
// A scene file whose handler names a component the object lacks, or a method that class
// does not register, fails to load with the file and field named.
struct ClickHandler {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::optional<int> argument = std::nullopt;

    // Runs the call. Logs an error naming `owner` (the button's object) and returns false
    // when the target is gone, lacks the component, or the method is not registered.
    bool Invoke(const std::string& owner) const;
};

template <>
struct FieldTraits<ClickHandler> {
    static void Read(const nlohmann::json& value, ClickHandler& out, ReadContext& ctx);
    static void Copy(ClickHandler& dst, const ClickHandler& src, CloneContext& ctx);
};

}  // namespace eng
