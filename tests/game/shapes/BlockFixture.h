#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/shapes/PolygonRendererBehaviour.h"

namespace blockstest {

// A runtime on the virtual clock with the shipped assets (shape library, templates, art).
class BlockFixture : public ::testing::Test {
  protected:
    BlockFixture() { runtime.UseVirtualClock(); }

    // A block object with a polygon component (outline templates of the ice block) that has
    // not started yet; the first frame initialises it.
    game::PolygonRendererBehaviour* AddPolygon(const std::string& name = "Block") {
        eng::GameObject* go = eng::GameObject::Create(name);
        collider = go->AddComponent<eng::PolygonCollider2D>();
        auto* poly = go->AddComponent<game::PolygonRendererBehaviour>();
        poly->syncedCollider = collider;
        poly->contourLinePrefab = {"blocks/IceContourLine"};
        poly->contourLineJunctionPrefab = {"blocks/IceContourJunction"};
        return poly;
    }

    eng::Runtime runtime;
    eng::PolygonCollider2D* collider = nullptr;
};

}  // namespace blockstest
