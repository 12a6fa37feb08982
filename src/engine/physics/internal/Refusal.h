#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace eng::physics_internal {

// Short text of a number for log lines: "1e+39", "nan", "-inf", "0.5".
std::string Text(float value);
std::string Text(Vector2 value);

// "Rigidbody2D on 'Crate'", or the bare type name while the component belongs to no object
// yet (scene files set fields before attaching): `attached` is the component's own word.
std::string Owner(const Component& component, bool attached);

// The one line written for a refused value: "<owner>: <field> <value> <why>; <outcome>".
std::string RefusalText(std::string_view owner, std::string_view field, std::string_view value,
                        std::string_view why, std::string_view outcome);
// Writes it as an error line.
void LogRefusal(std::string_view owner, std::string_view field, std::string_view value, std::string_view why,
                std::string_view outcome);

// Whether a body or a collider may be put at `position` turned `degrees` (from its object's
// transform). When not, one error line names the component, the field and `outcome`; it is
// written again only after a usable pose has cleared `refused`.
bool PoseUsable(const Component& component, bool attached, Vector2 position, float degrees,
                const char* outcome, bool& refused);

// The reasons, worded once from PhysicsLimits.
const std::string& NotInWorld();   // positions, sizes, points
const std::string& NotModerate();  // rates, forces, masses, angles

}  // namespace eng::physics_internal
