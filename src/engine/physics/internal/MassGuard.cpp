/*
 * Predicts whether Box2D's mass reset would leave a body usable inertia, by repeating its sums
 * over the shapes without touching the body.
 */
#include "engine/physics/internal/MassGuard.h"

#include <cfloat>

#include <box2d/box2d.h>

namespace eng::physics_internal {

bool InertiaSurvivesReset(const b2Body& body, const b2Fixture* leaving, const b2Shape* joining,
                          float joiningDensity) {
    // As b2Body::ResetMassData: a new fixture is first in the body's list.
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 localCenter = b2Vec2_zero;
    const auto add = [&](const b2MassData& md) {
        mass += md.mass;
        localCenter += md.mass * md.center;
        inertia += md.I;
    };
    if (joining && joiningDensity != 0.0f) {
        b2MassData md;
        joining->ComputeMass(&md, joiningDensity);
        add(md);
    }
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        // The leaving fixture is still in the body's list at this point, so it is skipped by
        // pointer.
        if (f == leaving || f->GetDensity() == 0.0f) continue;
        b2MassData md;
        f->GetMassData(&md);
        add(md);
    }
    if (mass > 0.0f) {
        const float invMass = 1.0f / mass;
        localCenter *= invMass;
    }
    if (!(inertia > 0.0f)) return true;
    const float centred = inertia - mass * b2Dot(localCenter, localCenter);
    // For a box with sides of 0.1 at density 1, 100 units off, inertia is about 100 and the limit
    // about 0.000048; the true remainder of 0.000017 fails.
    return centred > 4.0f * FLT_EPSILON * inertia;
}

}  // namespace eng::physics_internal
