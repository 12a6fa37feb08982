// The hat gallery as the game ships it: every hat of the catalogue worn by an idling mammoth,
// put on by the mammoth's own hat code, played headless as the game program runs it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "game/common/HatDef.h"
#include "game/progress/HatShowcaseBehaviour.h"
#include "game/progress/HatsManager.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/LevelTest.h"

namespace {

using testsupport::Child;

constexpr const char* kAnchor = "Graphics/Head/HatAnchor";
constexpr const char* kHatSlot = "Graphics/Head/HatAnchor/Hat";
constexpr const char* kEye = "Graphics/Head/Eye";

class HatGalleryTest : public testsupport::LevelTest {
  protected:
    void Play() {
        PlayScene("HatGallery", __FILE__, "");
        runtime.RunFrame();
        catalogue = game::HatsManager::Instance();
    }

    int Problems() const {
        return log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception) +
               log.Count(eng::LogSeverity::Warning);
    }

    eng::LogCapture log;
    const game::HatsManager* catalogue = nullptr;
};

TEST_F(HatGalleryTest, EveryHatIsWornInCatalogueOrderWithNothingLogged) {
    Play();
    ASSERT_NE(catalogue, nullptr);
    const std::vector<game::HatDef>& hats = catalogue->AllHatDefs();
    ASSERT_EQ(hats.size(), 16u);
    runtime.RunFrames(4 * 60);  // the idle clip round once and more

    float lastRow = 1e9f;
    float lastX = -1e9f;
    for (const game::HatDef& hat : hats) {
        SCOPED_TRACE(hat.ID);
        eng::GameObject* mammoth = eng::GameObject::Find("Mammoth" + hat.ID);
        ASSERT_NE(mammoth, nullptr);
        const eng::Animation* animation = mammoth->GetComponent<eng::Animation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(animation->IsPlaying("Idle"));
        EXPECT_NEAR(mammoth->transform().rotation(), 0.0f, 1.0f) << "upright on its shelf";

        // Left to right, then shelf by shelf downwards: the catalogue's order.
        const eng::Vector3 at = mammoth->transform().position();
        if (at.y < lastRow - 1.0f) {
            lastRow = at.y;
        } else {
            EXPECT_GT(at.x, lastX);
        }
        lastX = at.x;

        eng::GameObject* label = eng::GameObject::Find("Label" + hat.ID);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->GetComponent<eng::TextMesh>(), nullptr);
        EXPECT_EQ(label->GetComponent<eng::TextMesh>()->text, hat.ID);

        // The slot shows what the mammoth wears for this hat: its sprite, placed at (x, -y);
        // the mammoth's own hair ("hairhat") draws nothing there.
        eng::GameObject* slot = Child(*mammoth, kHatSlot);
        ASSERT_NE(slot, nullptr);
        const eng::SpriteRenderer* renderer = slot->GetComponent<eng::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(hat.travelerHeadImage.has_value());
        if (*hat.travelerHeadImage == game::MammothBehaviour::ID_HAIR_HAT) {
            EXPECT_EQ(renderer->sprite, nullptr);
        } else {
            ASSERT_NE(renderer->sprite, nullptr);
            EXPECT_EQ(renderer->sprite, catalogue->GetSpriteHat(hat.ID));
            EXPECT_EQ(renderer->sprite->name(), *hat.travelerHeadImage);
        }
        EXPECT_FLOAT_EQ(slot->transform().localPosition.x, hat.travelerHeadOffsetX);
        EXPECT_FLOAT_EQ(slot->transform().localPosition.y, -hat.travelerHeadOffsetY);
    }
    EXPECT_EQ(catalogue->GetHatDef("NoHat").travelerHeadImage.value_or(""), "hairhat");
    EXPECT_EQ(Problems(), 0);
}

// A showcase given a hat the catalogue lacks, no hat, or no mammoth to put it on: an error
// naming the object or the hat, and a bare head rather than a stale or made-up one.
TEST_F(HatGalleryTest, AShowcaseWithABadHatOrNoMammothSaysSoAndShowsNoHat) {
    Play();
    ASSERT_NE(catalogue, nullptr);
    const struct {
        const char* hatID;
        bool mammoth;
        const char* logged;
    } cases[] = {
        {"CrownHat", true, "CrownHat"},
        {"", true, "hatID is not set"},
        {"TopHat", false, "no MammothBehaviour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hatID);
        eng::LogCapture logged;
        eng::GameObject* go = nullptr;
        if (c.mammoth) {
            go = eng::InstantiateTemplate("traveler/Mammoth");
            go->GetComponent<game::MammothBehaviour>()->SetEnabled(false);
            go->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        } else {
            go = eng::GameObject::Create("Showcase");
        }
        go->transform().localPosition = {-30.0f, 0.0f, 0.0f};
        go->AddComponent<game::HatShowcaseBehaviour>()->hatID = c.hatID;
        eng::SpriteRenderer* slot =
            c.mammoth ? Child(*go, kHatSlot)->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (slot) slot->sprite = catalogue->GetSpriteHat("TopHat");  // worn before: must not linger
        runtime.RunFrame();
        EXPECT_EQ(logged.Count(eng::LogSeverity::Error), 1);
        EXPECT_TRUE(logged.Contains(c.logged));
        if (slot) {
            EXPECT_EQ(slot->sprite, nullptr);
        }
        eng::GameObject::Destroy(go);
        runtime.RunFrame();
    }
}

// Drawn at 2560 x 1440, with each mammoth's pose held: what its hat adds is the picture with
// the hat less the same picture without it. A hat stands on the crown with no sky between
// them, and leaves the eyes as they were.
class HatGalleryPixels : public HatGalleryTest {
  protected:
    static constexpr int W = 2560;
    static constexpr int H = 1440;

    struct Box {
        eng::Vector3 lo, hi;
    };

    static const Uint8* Pixel(SDL_Surface* picture, int sx, int sy) {
        return static_cast<const Uint8*>(picture->pixels) + (H - 1 - sy) * picture->pitch + sx * 4;
    }
    static bool Near(const Uint8* p, int r, int g, int b) {
        return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) <= 24;
    }
    static bool Differ(SDL_Surface* a, SDL_Surface* b, int sx, int sy) {
        const Uint8* q = Pixel(b, sx, sy);
        return !Near(Pixel(a, sx, sy), q[0], q[1], q[2]);
    }

    // The pixels of the world box `box` that differ between two pictures, and its area.
    static int Changed(SDL_Surface* a, SDL_Surface* b, const Box& box, int* area) {
        const eng::Vector3 lo = eng::Camera::main()->WorldToScreenPoint(box.lo);
        const eng::Vector3 hi = eng::Camera::main()->WorldToScreenPoint(box.hi);
        int changed = 0;
        *area = 0;
        for (int sy = std::max(0, static_cast<int>(lo.y)); sy < std::min(H, static_cast<int>(hi.y)); ++sy) {
            for (int sx = std::max(0, static_cast<int>(lo.x)); sx < std::min(W, static_cast<int>(hi.x));
                 ++sx) {
                ++*area;
                if (Differ(a, b, sx, sy)) ++changed;
            }
        }
        return changed;
    }

    // World units of sky between the bare head's top and the hat's lowest pixel, up the
    // column through `at` (a point inside the head); negative when either is not found.
    static float SkyUnderHat(SDL_Surface* worn, SDL_Surface* bare, eng::Vector3 at) {
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(at);
        const float pixelsPerUnit =
            eng::Camera::main()->WorldToScreenPoint(at + eng::Vector3{0.0f, 1.0f, 0.0f}).y - s.y;
        const int sx = static_cast<int>(s.x);
        int sy = static_cast<int>(s.y);
        const int top = std::min(H, sy + static_cast<int>(pixelsPerUnit));
        while (sy < top && !Near(Pixel(bare, sx, sy), 0xDD, 0xF3, 0xFF))
            ++sy;
        const int headTop = sy;
        while (sy < top && !Differ(worn, bare, sx, sy))
            ++sy;
        if (headTop >= top || sy >= top) return -1.0f;
        return static_cast<float>(sy - headTop) / pixelsPerUnit;
    }
};

TEST_F(HatGalleryPixels, EachHatStandsOnTheCrownAndLeavesTheEyesClear) {
    eng::Screen::SetSize(W, H);
    Play();
    ASSERT_NE(catalogue, nullptr);
    eng::RenderSystem* render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    runtime.RunFrames(60);  // settled on the shelves

    std::vector<eng::GameObject*> mammoths;
    for (const game::HatDef& hat : catalogue->AllHatDefs()) {
        eng::GameObject* mammoth = eng::GameObject::Find("Mammoth" + hat.ID);
        ASSERT_NE(mammoth, nullptr) << hat.ID;
        mammoth->GetComponent<eng::Animation>()->SetEnabled(false);
        mammoth->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        mammoths.push_back(mammoth);
    }
    runtime.RunFrame();
    SDL_Surface* worn = render->ReadPixels();
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    for (eng::GameObject* mammoth : mammoths) {
        auto* slot = Child(*mammoth, kHatSlot)->GetComponent<eng::SpriteRenderer>();
        sprites.push_back(slot->sprite);
        slot->sprite = nullptr;
    }
    runtime.RunFrame();
    SDL_Surface* bare = render->ReadPixels();

    for (std::size_t i = 0; i < mammoths.size(); ++i) {
        const game::HatDef& hat = catalogue->AllHatDefs()[i];
        SCOPED_TRACE(hat.ID);
        const eng::Vector3 anchor = Child(*mammoths[i], kAnchor)->transform().position();
        const eng::Vector3 eye = Child(*mammoths[i], kEye)->transform().position();
        const Box crown{{anchor.x - 0.12f, anchor.y + 0.1f, 0.0f}, {anchor.x + 0.12f, anchor.y + 0.3f, 0.0f}};
        const Box eyes{{eye.x - 0.28f, eye.y - 0.32f, 0.0f}, {eye.x + 0.28f, eye.y + 0.32f, 0.0f}};
        int crownArea = 0, eyesArea = 0;
        const int crownChanged = Changed(worn, bare, crown, &crownArea);
        const int eyesChanged = Changed(worn, bare, eyes, &eyesArea);
        ASSERT_GT(crownArea, 100);
        ASSERT_GT(eyesArea, 100);
        EXPECT_EQ(eyesChanged, 0) << "the hat leaves the eyes alone";
        if (!sprites[i]) {
            EXPECT_EQ(crownChanged, 0) << "the mammoth's own hair adds nothing";
            continue;
        }
        EXPECT_GT(crownChanged * 3, crownArea) << "the hat stands on the crown";
        // Up columns across the hat's middle, from inside the head: somewhere the hat starts
        // right where the head ends (less than a pixel of sky between them).
        float touching = 1.0f;
        int columns = 0;
        for (int k = -10; k <= 10; ++k) {
            const eng::Vector3 at = anchor + eng::Vector3{hat.travelerHeadOffsetX + 0.02f * k, -0.1f, 0.0f};
            const float gap = SkyUnderHat(worn, bare, at);
            if (gap < 0.0f) continue;
            touching = std::min(touching, gap);
            ++columns;
        }
        ASSERT_GT(columns, 10) << "head and hat found over the hat's middle";
        EXPECT_LT(touching, 0.01f) << "not floating above the head";
    }
    SDL_FreeSurface(worn);
    SDL_FreeSurface(bare);
    EXPECT_EQ(Problems(), 0);
}

}  // namespace
