#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "IceLavaFixture.h"
#include "engine/core/Transform.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"

namespace iceandlavatest {
namespace {

using game::LavaBlockBehaviour;

// Each pair drops an ice block on a lava block resting on one long floor, far enough from
// the other pairs that they never meet. Both sides of every contact hear of it, so a rule
// run twice would show (3/4 - 1/4 - 1/4 = 1/4, two effects).
TEST_F(IceLavaFixture, IceDroppedOnLavaSubtractsTheSmallerFractionFromTheLarger) {
    struct Case {
        int lavaNum, lavaDen, iceNum, iceDen;
        bool lavaStays, iceStays;
        double survivorValue;
        double survivorArea;
    };
    const std::vector<Case> cases = {
        {1, 2, 1, 2, false, false, 0.0, 0.0},  // equal: both vanish
        {3, 4, 1, 4, true, false, 0.5, 8.0},   // smaller ice consumed, lava shrinks
        {1, 4, 3, 4, false, true, 0.5, 8.0},   // larger ice shrinks, lava consumed
    };
    Floor();
    std::vector<Block> lava, ice;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float x = 20.0f * static_cast<float>(i);
        lava.push_back(Make("Lava", cases[i].lavaNum, cases[i].lavaDen, {x, 1.5f}));
        ice.push_back(Make("Ice", cases[i].iceNum, cases[i].iceDen, {x, 7.0f}));
    }
    // Every puff seen, where it first appeared (they remove themselves after a while).
    std::map<int, eng::Vector3> puffs;
    for (int frame = 0; frame < 150; ++frame) {
        runtime.RunFrame();
        for (auto* effect : Effects())
            puffs.emplace(effect->gameObject().GetInstanceID(), effect->transform().position());
    }

    EXPECT_EQ(puffs.size(), cases.size()) << "one steam puff per contact";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("lava " + std::to_string(c.lavaNum) + "/" + std::to_string(c.lavaDen) + " ice " +
                     std::to_string(c.iceNum) + "/" + std::to_string(c.iceDen));
        EXPECT_EQ(lava[i].Gone(), !c.lavaStays);
        EXPECT_EQ(ice[i].Gone(), !c.iceStays);
        const Block* survivor = c.lavaStays ? &lava[i] : c.iceStays ? &ice[i] : nullptr;
        if (survivor) {
            EXPECT_DOUBLE_EQ(survivor->Number(), c.survivorValue);
            EXPECT_NEAR(survivor->Area(), c.survivorArea, 1e-3);
        }
    }
    // The puffs sit where the blocks touched: between each pair, above the floor.
    for (const auto& [id, p] : puffs) {
        const float pairX = 20.0f * std::round(p.x / 20.0f);
        EXPECT_NEAR(p.x, pairX, 2.5f);
        EXPECT_GT(p.y, 0.5f);
        EXPECT_LT(p.y, 5.0f);
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

// The rule called by hand, one contact at a time, as the physics step would deliver them.
TEST_F(IceLavaFixture, ContactsThatAreNotIceWithAFractionOnBothSidesChangeNothing) {
    Block lava = Make("Lava", 1, 2);
    Block otherLava = Make("Lava", 1, 2, {10.0f, 0.0f});
    Block ice = Make("Ice", 1, 2, {20.0f, 0.0f});
    // Ice without a fraction, and an object with a fraction but no ice.
    eng::GameObject* bareIce = eng::GameObject::Create("BareIce");
    bareIce->AddComponent<game::IceBlockBehaviour>();
    eng::GameObject* plain = eng::GameObject::Create("Rock");
    runtime.RunFrame();
    auto* rule = lava.go->GetComponent<LavaBlockBehaviour>();

    const struct {
        const char* what;
        eng::GameObject* other;
    } cases[] = {
        {"lava on lava", otherLava.go.get()},
        {"ice without a fraction", bareIce},
        {"an object that is not ice", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rule->OnCollisionEnter2D(ContactWith(*c.other, {0.0f, 1.0f}));
        EXPECT_EQ(lava.Value(), "1/2");
        EXPECT_TRUE(lava.go->activeSelf());
        EXPECT_TRUE(c.other->activeSelf());
        EXPECT_TRUE(Effects().empty());
    }

    // The ice side hears the same contact but runs nothing: only the lava side holds the rule.
    for (eng::Component* c : ice.go->components())
        c->OnCollisionEnter2D(ContactWith(*lava.go, {0.0f, 1.0f}));
    EXPECT_EQ(lava.Value(), "1/2");
    EXPECT_EQ(ice.Value(), "1/2");
    EXPECT_TRUE(Effects().empty());
}

TEST_F(IceLavaFixture, AnObjectRemovedEarlierInTheStepIsIgnoredByLaterContacts) {
    Block lava = Make("Lava", 1, 2);
    Block secondLava = Make("Lava", 1, 2, {10.0f, 0.0f});
    Block firstIce = Make("Ice", 1, 2, {20.0f, 0.0f});
    Block secondIce = Make("Ice", 1, 2, {30.0f, 0.0f});
    runtime.RunFrame();
    auto* rule = lava.go->GetComponent<LavaBlockBehaviour>();
    auto* secondRule = secondLava.go->GetComponent<LavaBlockBehaviour>();

    rule->OnCollisionEnter2D(ContactWith(*firstIce.go, {0.0f, 1.0f}));
    ASSERT_FALSE(lava.go->activeSelf()) << "removed lava is deactivated at once";
    ASSERT_FALSE(firstIce.go->activeSelf());
    ASSERT_EQ(Effects().size(), 1u);

    // Same step: the removed lava meets more ice, and other lava meets the removed ice.
    rule->OnCollisionEnter2D(ContactWith(*secondIce.go, {0.0f, 1.0f}));
    secondRule->OnCollisionEnter2D(ContactWith(*firstIce.go, {0.0f, 1.0f}));
    EXPECT_EQ(secondIce.Value(), "1/2");
    EXPECT_TRUE(secondIce.go->activeSelf());
    EXPECT_EQ(secondLava.Value(), "1/2");
    EXPECT_TRUE(secondLava.go->activeSelf());
    EXPECT_EQ(Effects().size(), 1u);

    runtime.RunFrame();
    EXPECT_TRUE(lava.Gone());
    EXPECT_TRUE(firstIce.Gone());
    EXPECT_FALSE(secondIce.Gone());
}

TEST_F(IceLavaFixture, TheEffectAppearsAtTheFirstContactPointOrAtTheLavaWithoutOne) {
    Block lava = Make("Lava", 3, 4, {2.0f, 30.0f});
    Block ice = Make("Ice", 1, 16, {10.0f, 0.0f});
    Block moreIce = Make("Ice", 1, 16, {20.0f, 0.0f});
    runtime.RunFrame();
    auto* rule = lava.go->GetComponent<LavaBlockBehaviour>();

    eng::Collision2D withPoints = ContactWith(*ice.go, {1.5f, 4.0f});
    withPoints.contacts.push_back({{9.0f, 9.0f}, {0.0f, 1.0f}, 0.0f});
    rule->OnCollisionEnter2D(withPoints);
    const eng::Vector3 lavaAt = lava.go->transform().position();
    eng::Collision2D withoutPoints;
    withoutPoints.gameObject = moreIce.go.get();
    rule->OnCollisionEnter2D(withoutPoints);

    const auto effects = Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_FLOAT_EQ(effects[0]->transform().position().x, 1.5f);
    EXPECT_FLOAT_EQ(effects[0]->transform().position().y, 4.0f);
    EXPECT_FLOAT_EQ(effects[1]->transform().position().x, lavaAt.x);
    EXPECT_FLOAT_EQ(effects[1]->transform().position().y, lavaAt.y);
    for (auto* e : effects)
        EXPECT_FLOAT_EQ(e->transform().localRotation, 0.0f);
    EXPECT_DOUBLE_EQ(lava.fraction->GetFraction()->Number(), 0.625) << "3/4 - 1/16 - 1/16";
}

}  // namespace
}  // namespace iceandlavatest
