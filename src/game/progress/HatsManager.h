#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"
#include "game/common/HatDef.h"
#include "game/common/IHatsManager.h"
#include "game/progress/SpriteCollection.h"

namespace game {

// The hats catalogue (Xml/hats.xml) and the sprite sheet that draws the hats, on the
// persistent services object after the service root. Read once, when that object is made, so
// that a level opened directly finds the worn hat at once; afterwards only the locks change,
// through UnlockHat, which saves the game.
//
// The whole file is checked before anything is registered: a hat without an ID, an ID
// listed twice, no "NoHat" entry, a render child without an image, an offset that is not a
// finite number of world units within MAX_OFFSET, or a head image that is not in the sprite
// sheet is one error naming the file and the hat. The manager then does not register: the
// mammoth wears its own hair and no hat is won, but the saved hats are kept as they are.
class HatsManager : public eng::Behaviour, public IHatsManager {
  public:
    static constexpr const char* IMG_NO_HAT = "nohat";
    static constexpr const char* IMG_HAIR_HAT = "hairhat";
    static constexpr const char* XML_HAT_NODE_NAME = "Hat";
    static constexpr const char* XML_TRAVELER_HEAD_RENDER_NODE_NAME = "TravelerHeadRender";
    static constexpr const char* XML_TRAVEL_NODE_RENDER_NODE_NAME = "TravelNodeRender";
    static constexpr const char* XML_ID_ATTRIBUTE_NAME = "ID";
    static constexpr const char* XML_IMAGE_ATTRIBUTE_NAME = "image";
    static constexpr const char* XML_OFFSETX_ATTRIBUTE_NAME = "offsetX";
    static constexpr const char* XML_OFFSETY_ATTRIBUTE_NAME = "offsetY";
    // World units: a hat is drawn within a few units of the head it sits on.
    static constexpr float MAX_OFFSET = 10.0f;
    static constexpr const char* DEFAULT_FILE_NAME = "Xml/hats.xml";

    // Editor-set.
    eng::TextAsset xmlHats;
    std::string spriteSheetHatsPath;
    // Image pixels to one world unit: the hat art is drawn at 150 pixels a unit, so a hat
    // of 200 pixels spans a mammoth head of about 1.3 units.
    float spriteSheetPixelsPerUnit = 150.0f;

    // The live manager, or null after logging an error that there is none.
    static HatsManager* Instance();

    const HatDef& GetHatDef(const std::string& id) const override;
    std::shared_ptr<eng::Sprite> GetSpriteHat(const std::string& id) const override;
    bool UnlockHat(const std::string& id) override;
    const std::string& LatestUnlockedHatID() const override { return latestUnlockedHatID; }

    // Every hat in catalogue order.
    const std::vector<HatDef>& AllHatDefs() const { return hatDefs; }
    // The index in AllHatDefs of the first hat with that ID; -1 when none.
    int IdxFromID(const std::string& id) const;
    // Unlocks "NoHat" and every hat the saved game holds as unlocked.
    void InitUnlockedHatsFromSavegame();
    const SpriteCollection* Sprites() const { return spriteCollection.get(); }

    // The hats of a catalogue text, locked, "nohat" head images read as "hairhat", every one
    // checked (see the class comment); `inSheet` tells whether the sprite sheet holds a
    // name. Throws DataError naming `fileName`, the hat and the field.
    static std::vector<HatDef> ParseHats(std::string_view text, std::string_view fileName,
                                         const std::function<bool(std::string_view)>& inSheet);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Initialise();

    std::unique_ptr<SpriteCollection> spriteCollection;
    std::vector<HatDef> hatDefs;
    std::map<std::string, std::size_t, std::less<>> hatsByID;
    std::string latestUnlockedHatID = ID_NO_HAT;
    bool registered = false;
};

}  // namespace game
