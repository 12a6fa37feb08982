/*
 * Words and logs the error lines for rejected physics values. RefusalText joins owner, field,
 * value, reason and outcome into one line, and LogRefusal sends that line to the log. PoseUsable
 * combines the limit checks with these messages for transform poses.
 */
#include "engine/physics/internal/Refusal.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLimits.h"

namespace eng::physics_internal {

std::string Text(float value) {
    // Six significant digits plus sign and exponent fit easily; 1234567 becomes 1.23457e+06.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

std::string Text(Vector2 value) {
    return "(" + Text(value.x) + ", " + Text(value.y) + ")";
}

std::string Owner(const Component& component, bool attached) {
    const std::string type = TypeNameOf(component);
    // The object's name is read only when attached; otherwise the type alone identifies the
    // component.
    return attached ? type + " on '" + component.name() + "'" : type;
}

std::string RefusalText(std::string_view owner, std::string_view field, std::string_view value,
                        std::string_view why, std::string_view outcome) {
    std::string line(owner);
    line.append(": ").append(field).append(" ").append(value).append(" ").append(why);
    line.append("; ").append(outcome);
    return line;
}

void LogRefusal(std::string_view owner, std::string_view field, std::string_view value, std::string_view why,
                std::string_view outcome) {
    Log::Error(RefusalText(owner, field, value, why, outcome));
}

const std::string& NotInWorld() {
    // Built on first use and kept, so the returned reference stays valid.
    static const std::string text =
        "is not finite or lies beyond ±" + Text(PhysicsLimits::MAX_COORDINATE) + " world units";
    return text;
}

const std::string& NotModerate() {
    static const std::string text = "is not finite or lies beyond ±" + Text(PhysicsLimits::MAX_MAGNITUDE);
    return text;
}

bool PoseUsable(const Component& component, bool attached, Vector2 position, float degrees,
                const char* outcome, bool& refused) {
    // The caller owns the refused flag: the first bad pose logs and sets it, later ones stay
    // silent, and a usable pose clears it. If both parts are bad, only the position is reported.
    const bool positionOk = PhysicsLimits::InWorld(position);
    if (positionOk && PhysicsLimits::Moderate(degrees)) {
        refused = false;
        return true;
    }
    if (!refused) {
        refused = true;
        if (!positionOk) {
            LogRefusal(Owner(component, attached), "transform position", Text(position), NotInWorld(),
                       outcome);
        } else {
            LogRefusal(Owner(component, attached), "transform rotation", Text(degrees),
                       NotModerate() + " degrees", outcome);
        }
    }
    return false;
}

}  // namespace eng::physics_internal
