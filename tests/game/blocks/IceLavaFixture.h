#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenSystem.h"
#include "game/blocks/IceLavaCollisionBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionRender.h"
#include "game/input/MouseInputManager.h"
#include "game/shapes/PolygonRendererBehaviour.h"

namespace iceandlavatest {

// A block made from one of the shipped templates, with the handles the tests read.
struct Block {
    eng::Ref<eng::GameObject> go;
    eng::Ref<game::FractionBehaviours> fraction;
    eng::Ref<game::PolygonRendererBehaviour> poly;

    bool Gone() const { return !go; }
    // "n/d" as the block holds it now.
    std::string Value() const {
        if (!fraction) return "gone";
        const auto f = fraction->GetFraction();
        return f ? std::to_string(f->Numerator()) + "/" + std::to_string(f->Denominator()) : "none";
    }
    double Number() const {
        const auto f = fraction ? fraction->GetFraction() : std::nullopt;
        return f ? f->Number() : -1.0;
    }
    double Area() const { return poly && poly->Shape() ? poly->Shape()->Area() : -1.0; }
};

// A runtime on the virtual clock with the shipped assets.
class IceLavaFixture : public ::testing::Test {
  protected:
    IceLavaFixture() {
        runtime.UseVirtualClock();
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::TweenSystem::Of(runtime);
        // Every level has one; sliceable blocks ask it for the pointer each frame.
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }

    // kind: "Ice", "Lava" or "HiddenLava". The block has not started yet.
    Block Make(const std::string& kind, int num, int den, eng::Vector2 at = {}) {
        eng::GameObject* go = eng::InstantiateTemplate("blocks/" + kind + "Block");
        go->transform().localPosition = {at.x, at.y, 0.0f};
        auto* fraction = go->GetComponent<game::FractionBehaviours>();
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = num;
        def.den = den;
        fraction->InitFraction(def);
        return {go, fraction, go->GetComponentInChildren<game::PolygonRendererBehaviour>(true)};
    }

    eng::GameObject* Floor(float width = 200.0f) {
        eng::GameObject* go = eng::GameObject::Create("Floor");
        go->transform().localPosition = {0.0f, -0.5f, 0.0f};
        go->AddComponent<eng::BoxCollider2D>()->SetSize({width, 1.0f});
        return go;
    }

    // A contact as the lava side hears it, without running physics.
    static eng::Collision2D ContactWith(eng::GameObject& other, eng::Vector2 point) {
        eng::Collision2D c;
        c.gameObject = &other;
        c.contacts.push_back({point, {0.0f, 1.0f}, 0.0f});
        return c;
    }

    static std::vector<game::IceLavaCollisionBehaviour*> Effects() {
        return eng::GameObject::FindObjectsOfType<game::IceLavaCollisionBehaviour>(true);
    }

    eng::LogCapture log;
    eng::Runtime runtime;
};

}  // namespace iceandlavatest
