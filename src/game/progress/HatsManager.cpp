/*
 * Reads the hats catalogue into an ordered list with an index by ID, pairs it with the sprite
 * sheet, and answers which hat exists, how it is drawn and whether it is locked. Waking builds
 * everything in local variables, moves it into the members once it has passed its checks, copies
 * the unlock flags from the saved game and only then registers the manager as the live instance.
 * Lookups go from ID to position to record, so the list must keep its order and size after
 * loading. Winning a hat updates the record here and the saved game together.
 */
#include "game/progress/HatsManager.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"
#include "game/common/XmlExtensions.h"
#include "game/progress/IContentIO.h"
#include "game/progress/IEngine.h"

namespace game {

ICEFALL_REFLECT(HatsManager, eng::Behaviour) {
    // The quoted names are independent of the C++ members: renaming a member leaves them
    // unchanged.
    type.Field("xmlHats", &HatsManager::xmlHats)
        .Field("spriteSheetHatsPath", &HatsManager::spriteSheetHatsPath)
        .Field("spriteSheetPixelsPerUnit", &HatsManager::spriteSheetPixelsPerUnit);
}

namespace {

using H = HatsManager;

// The hat's sprite stands on its brim: the sprite's pivot is the middle of its bottom edge.
constexpr eng::Vector2 HAT_PIVOT{0.5f, 0.0f};

std::string HatLabel(std::string_view id) {
    return "Hat '" + DataError::Excerpt(id) + "'";
}

// Builds one message from file, record, field and problem, such as "hats.xml: Hat 'A' attribute ID
// is empty", and also hands the parts to DataError separately. An empty field leaves out its
// leading space too, for errors about the record as a whole. Never returns, so callers need no
// code after it.
[[noreturn]] void Fail(std::string_view fileName, const std::string& record, const std::string& field,
                       const std::string& what, std::string_view value = {}) {
    throw DataError(std::string(fileName) + ": " + record + (field.empty() ? "" : " " + field) + " " + what,
                    std::string(fileName), record, field, value);
}

float ReadOffset(const pugi::xml_node& render, const char* attribute, std::string_view fileName,
                 const std::string& record) {
    const std::string field = std::string(render.name()) + " attribute " + attribute;
    // The raw text is kept so that the error can quote what the file says; pugixml gives an empty
    // string for an absent attribute.
    const std::string text = render.attribute(attribute).value();
    float value = 0.0f;
    try {
        // The invariant way whatever the device's locale: "1.5" is one and a half.
        value = XmlExtensions::GetFloatAttribute(render, attribute, 0.0f);
    } catch (const DataError&) {
        Fail(fileName, record, field, "is not a number: '" + DataError::Excerpt(text) + "'", text);
    }
    // The finite test is needed besides the range test, because a NaN compares false with
    // everything and would pass the second one. The limit itself is allowed: 10 and -10 pass, 10.5
    // fails.
    if (!std::isfinite(value) || std::fabs(value) > H::MAX_OFFSET) {
        Fail(fileName, record, field,
             "is not a number of world units within " + std::to_string(static_cast<int>(H::MAX_OFFSET)) +
                 " either way: '" + DataError::Excerpt(text) + "'",
             text);
    }
    return value;
}

struct Render {
    std::string image;
    float x = 0.0f;
    float y = 0.0f;
};

Render ReadRender(const pugi::xml_node& render, std::string_view fileName, const std::string& record) {
    // Only the attribute's presence is tested here. An image that is present but empty goes on to
    // the caller, which looks head images up in the sheet.
    if (!render.attribute(H::XML_IMAGE_ATTRIBUTE_NAME)) {
        Fail(fileName, record, std::string(render.name()) + " attribute image", "is missing");
    }
    Render r;
    r.image = render.attribute(H::XML_IMAGE_ATTRIBUTE_NAME).value();
    r.x = ReadOffset(render, H::XML_OFFSETX_ATTRIBUTE_NAME, fileName, record);
    r.y = ReadOffset(render, H::XML_OFFSETY_ATTRIBUTE_NAME, fileName, record);
    return r;
}

// The node type is tested as well as the name, since an element's children can also be text or
// comments.
bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

// The asset's file name for messages.
std::string FileNameOf(const eng::TextAsset& asset) {
    return asset.empty() ? std::string("xmlHats") : asset.path + ".xml";
}

}  // namespace

// Stops at the first bad hat by throwing, so the caller gets either the whole list or nothing. The
// hats come back in file order, which is what makes their positions usable as an index.
std::vector<HatDef> HatsManager::ParseHats(std::string_view text, std::string_view fileName,
                                           const std::function<bool(std::string_view)>& inSheet) {
    const pugi::xml_document doc = LibraryXml::ParseLibraryDocument(text, fileName);
    std::vector<HatDef> hats;
    // Position of each ID already seen, used to name both places when an ID repeats. Positions
    // count from 0 but messages from 1: a repeat at positions 0 and 2 is reported as Hat #1 and
    // Hat #3.
    std::map<std::string, std::size_t, std::less<>> firstAt;
    const std::vector<pugi::xml_node> nodes = LibraryXml::FindAllElements(doc, XML_HAT_NODE_NAME);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        HatDef hat;
        hat.ID = LibraryXml::ReadRecordId(nodes[i], fileName, i);
        const std::string record = HatLabel(hat.ID);
        if (hat.ID.empty()) {
            Fail(fileName, "Hat #" + std::to_string(i + 1), "attribute ID", "is empty");
        }
        if (const auto seen = firstAt.find(hat.ID); seen != firstAt.end()) {
            Fail(fileName, record, "attribute ID",
                 "is listed twice (Hat #" + std::to_string(seen->second + 1) + " and Hat #" +
                     std::to_string(i + 1) + ")",
                 hat.ID);
        }
        firstAt.emplace(hat.ID, i);
        // A render child given twice: the later one counts.
        for (const pugi::xml_node& child : nodes[i].children()) {
            if (Named(child, XML_TRAVELER_HEAD_RENDER_NODE_NAME)) {
                Render r = ReadRender(child, fileName, record);
                // The bare head is the mammoth's own hair.
                hat.travelerHeadImage = r.image == IMG_NO_HAT ? std::string(IMG_HAIR_HAT) : r.image;
                hat.travelerHeadOffsetX = r.x;
                hat.travelerHeadOffsetY = r.y;
            } else if (Named(child, XML_TRAVEL_NODE_RENDER_NODE_NAME)) {
                Render r = ReadRender(child, fileName, record);
                hat.travelNodeImage = std::move(r.image);
                hat.travelNodeOffsetX = r.x;
                hat.travelNodeOffsetY = r.y;
            }
        }
        // Runs after all children are read and after "nohat" has become "hairhat", so it is
        // "hairhat" that the sheet must hold. A hat with no head render passes, and travel node
        // images are not looked up here.
        if (hat.travelerHeadImage && !inSheet(*hat.travelerHeadImage)) {
            Fail(fileName, record, std::string(XML_TRAVELER_HEAD_RENDER_NODE_NAME) + " attribute image",
                 "names '" + DataError::Excerpt(*hat.travelerHeadImage) +
                     "', which is not a sprite of the hats sprite sheet",
                 *hat.travelerHeadImage);
        }
        hats.push_back(std::move(hat));
    }
    // Done after the loop because the entry may stand anywhere in the file. The lookup by ID in
    // GetHatDef falls back on this entry.
    if (firstAt.count(ID_NO_HAT) == 0) {
        Fail(fileName, HatLabel(ID_NO_HAT), "",
             "is missing: the catalogue needs it as the bare head every mammoth may wear");
    }
    return hats;
}

HatsManager* HatsManager::Instance() {
    // The cast gives null both when nothing is registered and when the registered manager is of
    // another class; either way the error is logged.
    auto* live = dynamic_cast<HatsManager*>(IHatsManager::Instance());
    if (!live) eng::Log::Error("No HatsManager instantiated in current scene");
    return live;
}

void HatsManager::Awake() {
    // A second manager stops before it loads anything, so its registered flag stays false and
    // destroying it later leaves the live one in place.
    if (IHatsManager::Instance()) {
        eng::Log::Error("Multiple instances of script HatsManager in the scene, should be singleton");
        return;
    }
    eng::DontDestroyOnLoad(&gameObject());
    Initialise();
}

void HatsManager::OnDestroy() {
    // Clears the shared instance only if this object put itself there and is still the one in use.
    if (registered && IHatsManager::Instance() == this) SetInstance(nullptr);
    registered = false;
}

void HatsManager::Initialise() {
    const std::string fileName = FileNameOf(xmlHats);
    try {
        if (xmlHats.empty()) {
            throw std::runtime_error("HatsManager on '" + gameObject().name +
                                     "' has no catalogue: its field xmlHats is not set");
        }
        if (spriteSheetHatsPath.empty()) {
            throw std::runtime_error("HatsManager on '" + gameObject().name +
                                     "' has no sprite sheet: its field spriteSheetHatsPath is not set");
        }
        if (!std::isfinite(spriteSheetPixelsPerUnit) || spriteSheetPixelsPerUnit <= 0.0f) {
            throw std::runtime_error("HatsManager on '" + gameObject().name +
                                     "': spriteSheetPixelsPerUnit must be a positive number, not " +
                                     std::to_string(spriteSheetPixelsPerUnit));
        }
        // Held locally until the catalogue has been checked against it; if the parsing throws, the
        // sheet is freed and the members have not been touched.
        auto sheet =
            std::make_unique<SpriteCollection>(spriteSheetHatsPath, spriteSheetPixelsPerUnit, HAT_PIVOT);
        std::vector<HatDef> hats = ParseHats(
            xmlHats.text(), fileName, [&sheet](std::string_view name) { return sheet->HasSprite(name); });
        // Everything checked: only now does the run see a catalogue.
        spriteCollection = std::move(sheet);
        hatDefs = std::move(hats);
        for (std::size_t i = 0; i < hatDefs.size(); ++i)
            hatsByID.emplace(hatDefs[i].ID, i);
    } catch (const std::exception& e) {
        // Empties all three members together, so that the list, its index and the sheet never
        // disagree. Returning here skips the registration, and users then find no live manager.
        spriteCollection.reset();
        hatDefs.clear();
        hatsByID.clear();
        eng::Log::Error(std::string("The hats catalogue cannot be read; the mammoth wears no hat and "
                                    "none can be won this run (won hats stay saved): ") +
                        e.what());
        return;
    }
    // Locks are set before the instance is published, so whoever finds the manager already sees
    // the player's unlocked hats.
    InitUnlockedHatsFromSavegame();
    SetInstance(eng::Ref<IHatsManager>(this));
    registered = true;
}

void HatsManager::InitUnlockedHatsFromSavegame() {
    IEngine* engine = IEngine::Instance();
    if (!engine) {
        eng::Log::Error(
            "HatsManager found no service root (EngineBhvr before it on Managers): only the bare head "
            "is unlocked and won hats are not saved");
    }
    // Only ever opens hats; one that is already unlocked is not locked again by a second call.
    // Without a service root, the saved flag is false for each hat and just the bare head opens.
    for (HatDef& hat : hatDefs) {
        const bool saved = engine && engine->GameStateManager().GameState().IsHatUnblocked(hat.ID);
        if (saved || hat.ID == ID_NO_HAT) hat.isLocked = false;
    }
}

int HatsManager::IdxFromID(const std::string& id) const {
    const auto it = hatsByID.find(id);
    return it == hatsByID.end() ? -1 : static_cast<int>(it->second);
}

// An unknown ID yields the bare head's record, not a failure, so a caller that must tell the two
// apart has to compare the returned ID or use IdxFromID. The reference points into the manager's
// own list and must not outlive it.
const HatDef& HatsManager::GetHatDef(const std::string& id) const {
    if (const auto it = hatsByID.find(id); it != hatsByID.end()) return hatDefs[it->second];
    eng::Log::Error("HatsManager was asked for a specific hat, but that hat (" + DataError::Excerpt(id) +
                    ") is not supported in the game. Returning no hat instead. ");
    // Registered catalogues always hold it (checked at reading).
    return hatDefs[hatsByID.find(ID_NO_HAT)->second];
}

std::shared_ptr<eng::Sprite> HatsManager::GetSpriteHat(const std::string& id) const {
    const auto it = hatsByID.find(id);
    if (it == hatsByID.end()) {
        eng::Log::Error("HatsManager has no hat '" + DataError::Excerpt(id) + "' in " + FileNameOf(xmlHats) +
                        " to draw: nothing is drawn");
        return nullptr;
    }
    const HatDef& hat = hatDefs[it->second];
    // A hat without a head render is valid and has nothing to draw, so null is returned without
    // logging an error.
    if (!hat.travelerHeadImage || !spriteCollection) return nullptr;
    // Checked against the sheet when the catalogue was read.
    return spriteCollection->GetSprite(*hat.travelerHeadImage);
}

// True means the hat is unlocked for this run, not that it reached storage: it is also returned
// when there is no service root or the save fails. False is kept for an ID the catalogue lacks,
// and then nothing has changed.
bool HatsManager::UnlockHat(const std::string& id) {
    const auto it = hatsByID.find(id);
    if (it == hatsByID.end()) {
        eng::Log::Error("HatsManager cannot unlock the hat '" + DataError::Excerpt(id) + "': it is not in " +
                        FileNameOf(xmlHats) + "; nothing is unlocked");
        return false;
    }
    hatDefs[it->second].isLocked = false;
    latestUnlockedHatID = id;
    IEngine* engine = IEngine::Instance();
    if (!engine) {
        eng::Log::Error("HatsManager found no service root: the hat '" + id + "' is won but not saved");
        return true;
    }
    IGameStateManager& state = engine->GameStateManager();
    // Set before saving, because Save() writes the state as it stands in memory.
    state.GameState().SetHatUnblocked(id, true);
    try {
        state.Save();
    } catch (const ContentIOError& e) {
        // The state in memory keeps the hat; the next save writes it.
        eng::Log::Error(std::string("The game could not be saved; the hat is kept until the next save: ") +
                        e.what());
    }
    return true;
}

}  // namespace game
