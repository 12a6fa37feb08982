#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/progress/LearningConcept.h"

namespace game {

// The learning concepts (Json/learning_concepts.json), read once when the persistent
// services object is made and kept for the run. The file is one JSON object: each member is a
// concept ID of the catalogue and holds an object of string properties named as those of
// LearningConcept; a property it lacks stays none, one it does not know is ignored.
//
// A file that cannot be used (not JSON, not an object, a record that is not an object, a
// property that is not a string) is logged as one error naming the file and the JSON path of
// the fault; the game then runs with no learning concept rather than not at all.
class LearningConceptsManager : public eng::Behaviour {
  public:
    using Concepts = std::map<std::string, LearningConcept, std::less<>>;

    static constexpr const char* DEFAULT_FILE_NAME = "Json/learning_concepts.json";

    eng::TextAsset jsonLearningConcepts;

    // The live manager, or null after logging an error that there is none.
    static LearningConceptsManager* Instance();

    // The record of `conceptID`; std::invalid_argument "Unknown concept ID: <ID>" when the
    // file has none.
    const LearningConcept& GetConcept(const std::string& conceptID) const;
    const Concepts& GetConcepts() const { return learningConcepts; }

    // The records of a learning-concepts text, or a DataError naming `fileName` and the JSON
    // path of the first fault (e.g. "/SplitGroups/titleStringID").
    static Concepts ParseLearningConcepts(std::string_view text,
                                          std::string_view fileName = DEFAULT_FILE_NAME);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Initialise();

    Concepts learningConcepts;
    bool registered = false;
    static inline eng::Ref<LearningConceptsManager> instance;
};

}  // namespace game
