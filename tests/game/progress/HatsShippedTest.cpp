/*
 * Checks the hats catalogue, sprite sheet and level packages that ship with the game against each
 * other. The sheet and the parsed catalogue are loaded once for the whole suite and then only read
 * by the tests. They are compared with the legacy list of hat IDs, with the hats that levels award
 * and with the pictures in the sheet, so a change to one of these data files that leaves another
 * behind fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "game/progress/HatsManager.h"
#include "game/progress/LegacyFiles.h"
#include "game/progress/PackagesXMLReader.h"
#include "game/progress/SpriteCollection.h"

namespace game {
namespace {

// The shipped hats catalogue and sheet, read the way the game reads them.
class HatsShippedTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The sheet has to exist before the parse, which asks it about picture names. A fault in
        // the shipped catalogue would throw here, before any test runs.
        sheet = std::make_unique<SpriteCollection>("sprites/hats", 150.0f, eng::Vector2{0.5f, 0.0f});
        hats = HatsManager::ParseHats(eng::Resources::LoadText("Xml/hats"), "Xml/hats.xml",
                                      [](std::string_view name) { return sheet->HasSprite(name); });
    }
    static void TearDownTestSuite() {
        hats.clear();
        sheet.reset();
    }
    static inline std::unique_ptr<SpriteCollection> sheet;
    static inline std::vector<HatDef> hats;
};

TEST_F(HatsShippedTest, HoldsTheBareHeadThenTheLegacyHatsInTheirOrder) {
    std::vector<std::string> ids;
    for (const HatDef& hat : hats)
        ids.push_back(hat.ID);
    // The bare head is not in the legacy list, so it is put in front. Order counts in the
    // comparison, not just membership.
    std::vector<std::string> expected{"NoHat"};
    expected.insert(expected.end(), legacy::LegacyHats().begin(), legacy::LegacyHats().end());
    // Saves of the earlier game and the reward levels name hats by these IDs.
    EXPECT_EQ(ids, expected);
}

TEST_F(HatsShippedTest, EveryRewardLevelsHatIsInTheCatalogue) {
    std::set<std::string> ids;
    for (const HatDef& hat : hats)
        ids.insert(hat.ID);
    int rewards = 0;
    for (const auto& package : PackagesXMLReader::LoadFromXml(eng::Resources::LoadText("Xml/packages"))) {
        for (const auto& conceptRecord : package->concepts) {
            for (const auto& level : conceptRecord->levels) {
                // Most of the loop's meaning rests on levels that award a hat; the others are
                // passed over and not counted.
                if (!level->hatID) continue;
                ++rewards;
                EXPECT_EQ(ids.count(*level->hatID), 1u) << level->ID << " awards " << *level->hatID;
            }
        }
    }
    // Without this count the test would pass on packages that award nothing.
    EXPECT_EQ(rewards, 15);
}

// Every hat draws a picture of the sheet, every picture of the sheet is some hat's, and each
// is the size the offsets are written for.
TEST_F(HatsShippedTest, EveryHeadImageIsASpriteOfTheSheetSizedForTheMammothsHead) {
    // Collected as a set, so two hats may share a picture. Comparing it with the sheet's names
    // finds pictures that no hat uses.
    std::set<std::string> worn;
    for (const HatDef& hat : hats) {
        ASSERT_TRUE(hat.travelerHeadImage.has_value()) << hat.ID;
        EXPECT_TRUE(sheet->HasSprite(*hat.travelerHeadImage)) << hat.ID;
        worn.insert(*hat.travelerHeadImage);
        // A hat may shift up to 0.3 to either side, but vertically its offset must lie between 0
        // and 0.3.
        EXPECT_LE(std::abs(hat.travelerHeadOffsetX), 0.3f) << hat.ID;
        EXPECT_GE(hat.travelerHeadOffsetY, 0.0f) << hat.ID << " floats above the head";
        EXPECT_LE(hat.travelerHeadOffsetY, 0.3f) << hat.ID;
    }
    EXPECT_EQ(hats.front().travelerHeadImage, std::optional<std::string>("hairhat"));
    EXPECT_EQ(worn, std::set<std::string>(sheet->Names().begin(), sheet->Names().end()));
    for (const auto& sprite : sheet->Sprites()) {
        EXPECT_TRUE(sprite->isVector()) << sprite->name();
        EXPECT_EQ(sprite->pixelSize(), (eng::Vector2{200.0f, 160.0f})) << sprite->name();
    }
}

}  // namespace
}  // namespace game
