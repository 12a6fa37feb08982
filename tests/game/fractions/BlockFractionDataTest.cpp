// Fractions written in level data that no block can carry. Before, a negative or zero start
// made an invisible block of no area that could not be cut, 1/-2147483648 a block of NaN
// corners, 2147483647/2147483647 a whole block showing its template's old digits, and
// -1/-4 a block shown as 1/4. Each is now refused naming the object and the field, with the
// game's own message where it has one; the block keeps what it had.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/common/DataError.h"
#include "game/fractions/Fraction.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionRender.h"
#include "game/fractions/FractionsDB.h"
#include "game/shapes/BlockFixture.h"
#include "support/TempAssetRoot.h"

namespace blockstest {
namespace {

using game::DataError;
using game::FractionBehaviours;
using game::FractionHolderDef;
using TemplateID = FractionHolderDef::FractionTemplateID;

class BlockFractionDataTest : public BlockFixture {
  protected:
    BlockFractionDataTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
    }
    static FractionHolderDef Def(int num, int den, TemplateID id = TemplateID::Denom16) {
        FractionHolderDef def;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = id;
        return def;
    }
};

TEST_F(BlockFractionDataTest, StartingValuesNoBlockCanCarryAreRefusedAndTheBlockKeepsItsValue) {
    struct Case {
        int num, den;
        const char* field;
        std::string message;
    };
    const std::string prefix = "GameObject 'IceBlock(Clone)': FractionBehaviours.MasterFractionHolderDef.";
    const std::vector<Case> cases = {
        {-1, 4, "num", prefix + "num is -1; it must lie between 0 and 32767"},
        {INT_MIN, 1, "num", prefix + "num is -2147483648; it must lie between 0 and 32767"},
        {1, -4, "den", prefix + "den is -4; it must lie between 1 and 32767"},
        {-1, -4, "den", prefix + "den is -4; it must lie between 1 and 32767"},
        {1, INT_MIN, "den", prefix + "den is -2147483648; it must lie between 1 and 32767"},
        {1, INT_MAX, "den", prefix + "den is 2147483647; it must lie between 1 and 32767"},
        {INT_MAX, INT_MAX, "den", prefix + "den is 2147483647; it must lie between 1 and 32767"},
        {0, 4, "num",
         prefix +
             "num gives the starting value 0/4, which is 0 once snapped to the template's values; a block "
             "holds more than 0"},
        // Nearer to 0 than to 1/16: the snapping the game does gives 0.
        {1, 100, "num",
         prefix + "num gives the starting value 1/100, which is 0 once snapped to the template's values; a "
                  "block holds more than 0"},
        // The game's own messages stand as they are.
        {5, 4, "num",
         "Fraction is not in range. Actual: 1.25. Expected lower or equal to minimal allowed fraction."},
        {1, 0, "den", "Fraction denominator cannot be 0"},
    };
    eng::GameObject* go = eng::InstantiateTemplate("blocks/IceBlock");
    auto* block = go->GetComponent<FractionBehaviours>();
    block->InitFraction(Def(1, 2));
    runtime.RunFrame();
    ASSERT_NE(block->meshRender->Shape(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + "/" + std::to_string(c.den));
        try {
            block->InitFraction(Def(c.num, c.den));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.record(), "GameObject 'IceBlock(Clone)'");
            EXPECT_EQ(e.field(), std::string("FractionBehaviours.MasterFractionHolderDef.") + c.field);
        }
        EXPECT_EQ(block->GetFraction()->Number(), 0.5);
        EXPECT_EQ(block->MasterFractionHolderDef.den, 2);
        EXPECT_NEAR(block->meshRender->Shape()->Area(), 8.0, 1e-3);
    }
    // The snapping to the nearest acceptable value stays: 1/3 on sixteenths starts as 5/16.
    block->InitFraction(Def(1, 3));
    EXPECT_EQ(block->GetFraction()->Numerator(), 5);
    EXPECT_EQ(block->GetFraction()->Denominator(), 16);
}

TEST_F(BlockFractionDataTest, ABlockRefusedAtLoadHoldsNoValueAndShowsNone) {
    eng::GameObject* go = eng::GameObject::Create("Broken");
    go->SetActive(false);
    auto* block = go->AddComponent<FractionBehaviours>();
    block->MasterFractionHolderDef = Def(-3, 4);
    eng::GameObject* display = eng::GameObject::Create("FractionRender");
    display->transform().SetParent(&go->transform());
    display->AddComponent<game::FractionRender>();
    eng::GameObject* digit = eng::GameObject::Create("Numerator0");
    digit->transform().SetParent(&display->transform());
    auto* sprite = digit->AddComponent<eng::SpriteRenderer>();

    eng::LogCapture log;
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("GameObject 'Broken': FractionBehaviours.MasterFractionHolderDef.num is -3"));
    EXPECT_FALSE(block->GetFraction().has_value());
    EXPECT_EQ(sprite->color.a, 0.0f) << "no digits for a value the block does not hold";

    EXPECT_THROW(block->SetNbSlicesValue(-1), DataError) << "a negative slice count is not wrapped";
    EXPECT_EQ(block->nbSlices, 0u);
}

// Read from a level, the same refusal is a load error at the field, naming the file.
TEST_F(BlockFractionDataTest, ASliceCountTheBlockRefusesIsALoadErrorNamingFileAndField) {
    testsupport::TempAssetRoot root;
    root.Write(
        "scenes/BadSlices.json",
        R"({"objects": [{"name": "Broken", "components": [{"type": "FractionBehaviours", "nbSlices": -1}]}]})");
    try {
        eng::SceneManager::LoadScene("BadSlices");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "scenes/BadSlices.json");
        EXPECT_EQ(e.jsonPath(), "objects[0] \"Broken\": components[0].nbSlices");
        EXPECT_NE(e.reason().find("FractionBehaviours.nbSlices must be 0 or more, not -1"), std::string::npos)
            << e.reason();
    }
}

// The database reads what the file says (a negative value sorts before 0); a block whose
// template holds a value no block can carry refuses it at its load, naming the template.
// Before, such a template made 0/1 the smallest piece a cut may leave.
TEST_F(BlockFractionDataTest, TemplateValuesNoBlockCanCarryAreRefusedNamingTheTemplate) {
    testsupport::TempAssetRoot root;
    game::FractionsDB::instance.Reset();
    struct Restore {
        ~Restore() { game::FractionsDB::instance.Reset(); }
    } restore;
    for (const std::string bad : {"-1/4", "1/-4", "1/40000"}) {
        SCOPED_TRACE(bad);
        const std::string num = bad.substr(0, bad.find('/'));
        const std::string den = bad.substr(bad.find('/') + 1);
        root.Write("Xml/fractions.xml",
                   "<r><FractionObjectTemplate ID=\"16_denom\"><PrettyFractions><Fraction num=\"" + num +
                       "\" den=\"" + den +
                       "\"/><Fraction num=\"1\" den=\"4\"/></PrettyFractions>"
                       "</FractionObjectTemplate></r>");
        game::FractionsDB::instance.Reset();
        auto* block = eng::GameObject::Create("Ledge")->AddComponent<FractionBehaviours>();
        try {
            block->InitFraction(Def(1, 4));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.fileName(), "Xml/fractions.xml");
            EXPECT_EQ(e.record(), "FractionObjectTemplate ID=\"16_denom\"");
            EXPECT_EQ(e.field(), "Fraction");
            EXPECT_EQ(e.value(), bad);
            EXPECT_NE(std::string(e.what()).find("GameObject 'Ledge'"), std::string::npos) << e.what();
        }
    }
}

// Exact results whose terms outgrow 32 bits were wrapped into garbage; now they are refused
// with a FractionException, which cancels a cut and leaves the block whole.
TEST_F(BlockFractionDataTest, ExactResultsBeyond32BitTermsAreRefusedNotWrapped) {
    const auto list = game::FractionsDB::Instance().getAllowedFractionDataByID("16_denom", false);
    // 1/3 + 1073741823/2147483647 cannot be written in thirds: the exact sum is
    // 5368709116/6442450941 in lowest terms.
    const game::Fraction third = game::Fraction::CreateUnprettyFraction(1, 3, list, true);
    const game::Fraction half = game::Fraction::CreateUnprettyFraction(1073741823, 2147483647, list, true);
    try {
        third.Add(half, false);
        ADD_FAILURE() << "wrapped";
    } catch (const game::FractionException& e) {
        EXPECT_STREQ(e.what(), "Fraction terms do not fit 32 bits: 5368709116/6442450941");
    }
}

}  // namespace
}  // namespace blockstest
