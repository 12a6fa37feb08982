#pragma once

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng::physics_internal {

// Box2D recomputes a dynamic body's mass from its shapes whenever a shape joins or leaves,
// its type changes or it may turn again (b2Body::ResetMassData), and asserts that the
// inertia it moves to the centre of mass stays positive. For shapes small beside their
// distance from the body's origin that subtraction loses everything to float rounding
// (a 0.1-unit box 100 units off is enough) and the game would abort.
//
// Whether that reset keeps a usable inertia for the body's shapes without `leaving` and
// with `joining` (of `joiningDensity`) added, done with Box2D's own arithmetic in its
// order. A margin of a few float steps covers builds that fuse multiply-adds differently.
// True when Box2D skips the check (no inertia at all).
bool InertiaSurvivesReset(const b2Body& body, const b2Fixture* leaving, const b2Shape* joining,
                          float joiningDensity);

}  // namespace eng::physics_internal
