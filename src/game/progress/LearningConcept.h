#pragma once

#include <optional>
#include <string>

namespace game {

// What the game knows about one concept of the catalogue as a learning objective: the keys of
// its texts and images. Read from Json/learning_concepts.json, keyed by the concept's ID. A
// property the record does not give is none.
struct LearningConcept {
    // Images and sprite sheets of the concept's icon; kept for the level selection's art.
    std::optional<std::string> unlockedIconImgID;
    std::optional<std::string> lockedIconSpritesheetID;
    std::optional<std::string> unlockedIconSpritesheetID;
    // Localization key of the concept's badge text.
    std::optional<std::string> badgeStringID;
    // Localization key of the concept's title (the level-selection page heading).
    std::optional<std::string> titleStringID;
    std::optional<std::string> lockedIconImgID;
    // The curriculum standard the concept covers (a US Common Core reference such as
    // "3.NF.A.1"), for parents and teachers.
    std::optional<std::string> commonCoreRef;
    // Localization key of the concept's description.
    std::optional<std::string> descriptionStringID;
};

}  // namespace game
