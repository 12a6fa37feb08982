/*
 * Turns the learning-concepts JSON into a map of records and serves them through one scene-wide
 * instance. Awake claims the static instance, keeps its object across scene loads and calls
 * Initialise, which hands the asset's text to ParseLearningConcepts. The parser throws DataError
 * at the first fault, and Initialise turns that into a log line and an empty map. Lookups
 * therefore need Awake to have run, and after a failed load GetConcept throws for every ID.
 */
#include "game/progress/LearningConceptsManager.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"

namespace game {

ICEFALL_REFLECT(LearningConceptsManager, eng::Behaviour) {
    type.Field("jsonLearningConcepts", &LearningConceptsManager::jsonLearningConcepts);
}

namespace {

// One step of a JSON pointer (RFC 6901): '~' and '/' in a member name are escaped so that the
// path reads back unambiguously. Long names are clipped: the path is for a log line.
std::string PointerStep(std::string_view name) {
    // Clipping comes before escaping, so a two-character escape is never cut in half. A member
    // "a/b~c" gives "/a~1b~0c".
    std::string step;
    for (const char c : eng::ClipText(name)) {
        if (c == '~') {
            step += "~0";
        } else if (c == '/') {
            step += "~1";
        } else {
            step += c;
        }
    }
    return "/" + step;
}

// An empty path means the whole document: the message shows it as "/", while the DataError still
// carries the empty path.
[[noreturn]] void Fail(std::string_view fileName, const std::string& record, const std::string& path,
                       const std::string& what, std::string_view value = {}) {
    throw DataError(std::string(fileName) + ": " + (path.empty() ? std::string("/") : path) + " " + what,
                    std::string(fileName), record, path, value);
}

using Property = std::optional<std::string> LearningConcept::*;

struct NamedProperty {
    const char* name;
    Property member;
};

// Ties each JSON name to the field it fills. A field added to LearningConcept stays none until it
// has a row here, because the parser only looks up these names.
constexpr NamedProperty PROPERTIES[] = {
    {"unlockedIconImgID", &LearningConcept::unlockedIconImgID},
    {"lockedIconSpritesheetID", &LearningConcept::lockedIconSpritesheetID},
    {"unlockedIconSpritesheetID", &LearningConcept::unlockedIconSpritesheetID},
    {"badgeStringID", &LearningConcept::badgeStringID},
    {"titleStringID", &LearningConcept::titleStringID},
    {"lockedIconImgID", &LearningConcept::lockedIconImgID},
    {"commonCoreRef", &LearningConcept::commonCoreRef},
    {"descriptionStringID", &LearningConcept::descriptionStringID},
};

// The asset's file name for messages: the name the text asset was found under.
std::string FileNameOf(const eng::TextAsset& asset) {
    // The asset's path is tried with each ending in turn and the first one that Resources finds
    // wins; if none is found, the name falls back to ".json".
    for (const char* extension : {".json", ".txt", ""}) {
        const std::string candidate = asset.path + extension;
        if (eng::Resources::Find(candidate)) return candidate;
    }
    return asset.path + ".json";
}

}  // namespace

LearningConceptsManager::Concepts LearningConceptsManager::ParseLearningConcepts(std::string_view text,
                                                                                 std::string_view fileName) {
    // The same bound as the XML catalogues; the parser below also refuses deep nesting.
    if (text.size() > LibraryXml::MAX_FILE_BYTES) {
        Fail(fileName, "", "",
             "is " + std::to_string(text.size()) + " bytes; at most " +
                 std::to_string(LibraryXml::MAX_FILE_BYTES));
    }
    const eng::JsonParseResult parsed = eng::ParseJsonDocument(text);
    if (!parsed.ok()) Fail(fileName, "", "", "is not a usable JSON document: " + parsed.error);
    if (!parsed.value.is_object()) {
        Fail(fileName, "", "", "is not an object of concept records", eng::QuoteJson(parsed.value));
    }
    Concepts concepts;
    for (const auto& member : parsed.value.items()) {
        const std::string path = PointerStep(member.key());
        const std::string record = "concept " + eng::ClipText(member.key());
        if (!member.value().is_object())
            Fail(fileName, record, path, "is not an object", eng::QuoteJson(member.value()));
        LearningConcept learningConcept;
        for (const NamedProperty& property : PROPERTIES) {
            const auto found = member.value().find(property.name);
            // A missing property stays none, but an explicit null counts as present and fails the
            // string test below.
            if (found == member.value().end()) continue;
            if (!found->is_string()) {
                Fail(fileName, record, path + "/" + property.name, "is not a string", eng::QuoteJson(*found));
            }
            learningConcept.*property.member = found->get<std::string>();
        }
        concepts.emplace(member.key(), std::move(learningConcept));
    }
    return concepts;
}

LearningConceptsManager* LearningConceptsManager::Instance() {
    if (!instance) eng::Log::Error("No LearningConceptsManager instantiated in current scene");
    return instance.get();
}

// The reference points into the manager's own map, so it must not be used after the manager is
// gone.
const LearningConcept& LearningConceptsManager::GetConcept(const std::string& conceptID) const {
    const auto it = learningConcepts.find(conceptID);
    if (it == learningConcepts.end()) throw std::invalid_argument("Unknown concept ID: " + conceptID);
    return it->second;
}

void LearningConceptsManager::Awake() {
    // A second manager returns before setting `registered`, so it loads nothing and its OnDestroy
    // leaves the first one's claim in place.
    if (instance) {
        eng::Log::Error(
            "Multiple instances of script LearningConceptsManager in the scene, should be singleton");
        return;
    }
    instance = this;
    registered = true;
    eng::DontDestroyOnLoad(&gameObject());
    Initialise();
}

// Only the manager that made the claim gives it up, after which Instance() logs an error and
// returns null.
void LearningConceptsManager::OnDestroy() {
    if (registered && instance == this) instance.reset();
}

void LearningConceptsManager::Initialise() {
    try {
        if (jsonLearningConcepts.empty()) {
            throw std::runtime_error("LearningConceptsManager on '" + gameObject().name +
                                     "' has no learning concepts: its field jsonLearningConcepts is not set");
        }
        // The map is assigned only once the whole text has parsed, so a fault in the last record
        // discards the earlier ones too.
        learningConcepts =
            ParseLearningConcepts(jsonLearningConcepts.text(), FileNameOf(jsonLearningConcepts));
    } catch (const std::exception& e) {
        // All or nothing, as for the level catalogue: a half-read file would hide the fault
        // behind pages that happen to work.
        learningConcepts.clear();
        eng::Log::Error(
            std::string("The learning concepts cannot be read; level selection shows no concept texts: ") +
            e.what());
    }
}

}  // namespace game
