/*
 * Checks which objects the draw list leaves out because the camera cannot see them. Each case of a
 * table sets the camera's roll, makes one object, builds a draw list without drawing it and
 * compares whether it holds an item. The object is destroyed before the next case, so a count
 * above zero can only come from the one under test.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using eng::GameObject;
using eng::Vector3;

// The fixture's camera sees x in [-8.89, 8.89] and y in [-5, 5] at z = 0, 18 pixels a unit.
constexpr float kRight = 160.0f / 18.0f;
constexpr float kTop = 5.0f;
constexpr float kPixel = 1.0f / 18.0f;

class ViewCullingTest : public RenderFixture {
  public:
    // A one-unit square mesh; `farCorner` pushes its first corner away from the camera,
    // where perspective draws it nearer the middle of the picture.
    GameObject* Square(Vector3 at, float farCorner = 0.0f) {
        GameObject* go = GameObject::Create("Square");
        go->transform().localPosition = at;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->SetVertices({{-0.5f, 0.5f, farCorner}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
        go->AddComponent<eng::MeshRenderer>();
        return go;
    }
    GameObject* SpriteAt(Vector3 at) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform().localPosition = at;
        // 18 pixels at 18 a unit make a sprite one unit wide and high, so its edges lie 0.5 from
        // the centre, like the square's.
        go->AddComponent<eng::SpriteRenderer>()->sprite =
            eng::Sprite::Create(eng::Texture::Create(18, 18, "s"), 18.0f);
        return go;
    }
    // A horizontal line one unit long through `at`, 0.4 units wide.
    GameObject* LineAt(Vector3 at) {
        GameObject* go = GameObject::Create("Line");
        auto* line = go->AddComponent<eng::LineRenderer>();
        line->SetPositions({at - Vector3{0.5f, 0, 0}, at + Vector3{0.5f, 0, 0}});
        line->startWidth = line->endWidth = 0.4f;
        return go;
    }
    GameObject* TextAt(Vector3 at) {
        GameObject* go = GameObject::Create("Text");
        go->transform().localPosition = at;
        go->AddComponent<eng::TextMesh>()->text = "3/4";
        return go;
    }

    std::size_t ItemsDrawn() {
        eng::DrawList list;
        eng::RenderSystem::BuildDrawList(*eng::Camera::main(), W, H, list);
        return list.itemCount();
    }
};

TEST_F(ViewCullingTest, WhatLiesWhollyOutsideTheViewIsCulledAndWhatShowsEvenAPixelIsDrawn) {
    eng::Camera& camera = AddCamera();
    struct Case {
        const char* what;
        std::function<GameObject*(ViewCullingTest&)> make;
        float cameraRoll;
        bool drawn;
    };
    const Case cases[] = {
        {"a square beyond the right edge",
         [](auto& t) {
             // The left edge is at kRight + 0.1, not quite two pixels outside.
             return t.Square({kRight + 0.6f, 0, 0});
         },
         0, false},
        {"a square two pixels in from the right edge",
         [](auto& t) {
             return t.Square({kRight + 0.5f - 2 * kPixel, 0, 0});
         },
         0, true},
        {"a square above the top whose far corner reaches into view",
         [](auto& t) {
             // The near edge at kTop + 0.2 is out of sight; only the corner ten units deeper,
             // drawn nearer the middle, comes into the picture. Testing the outline at the
             // object's own depth alone would lose it.
             return t.Square({0, kTop + 0.7f, 0}, 10.0f);
         },
         0, true},
        {"a square above an upright view, in sight of one turned by 45 degrees",
         [](auto& t) {
             // The square's centre is at y 6. Turned by 45 degrees, the view reaches 5 / cos 45,
             // about 7.07, straight up, where the upright view ends at 5.
             return t.Square({0, kTop + 1.0f, 0});
         },
         45, true},
        {"the same square, the view upright",
         [](auto& t) {
             return t.Square({0, kTop + 1.0f, 0});
         },
         0, false},
        {"a square far beyond the corner of a turned view",
         [](auto& t) {
             // About 30.6 units from the centre, while a corner of the view is 10.2 away, so no
             // roll can bring it in.
             return t.Square({3 * kRight, 3 * kTop, 0});
         },
         45, false},
        {"a sprite below the bottom edge",
         [](auto& t) {
             return t.SpriteAt({0, -kTop - 0.6f, 0});
         },
         0, false},
        {"a sprite a pixel over the bottom edge",
         [](auto& t) {
             // The top edge ends one pixel above the view's bottom, the least that must still
             // count as seen.
             return t.SpriteAt({0, -kTop - 0.5f + kPixel, 0});
         },
         0, true},
        {"a line beyond the top",
         [](auto& t) {
             return t.LineAt({0, kTop + 0.5f, 0});
         },
         0, false},
        {"a line just above the top whose width reaches in",
         [](auto& t) {
             // Its centre line is outside, but half the width of 0.4 reaches down to kTop - 0.1;
             // the case above stops at kTop + 0.3.
             return t.LineAt({0, kTop + 0.1f, 0});
         },
         0, true},
        {"a text far to the left",
         [](auto& t) {
             return t.TextAt({-3 * kRight, 0, 0});
         },
         0, false},
        {"a text centred on the left edge",
         [](auto& t) {
             return t.TextAt({-kRight, 0, 0});
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.transform().localRotation = c.cameraRoll;
        GameObject* go = c.make(*this);
        EXPECT_EQ(ItemsDrawn() > 0, c.drawn);
        GameObject::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace rendertest
