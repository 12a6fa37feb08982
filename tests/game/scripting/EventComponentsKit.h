#pragma once

// Helpers for the tests of the event components: commands that note the parameters they
// were raised with, and a level navigation that raises its notifications as the real one
// does before it loads a scene.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptingTestKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EventHandlers.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/scripting/EventManager.h"

namespace eventcomponentstest {

using scriptingtest::RecordingCommand;

// "go1=Box collision=Floor": every parameter of a raise, keys in order; objects by name,
// a collision by the other object, a trigger's collider by its object; "none" without any.
inline std::string Describe(const game::EventParameters& parameters) {
    if (!parameters) return "none";
    std::string text;
    for (const auto& [key, value] : *parameters) {
        if (!text.empty()) text += ' ';
        text += key + '=';
        if (const eng::Collision2D* c = value.GetCollision2D()) {
            text += "collision:" + (c->gameObject ? c->gameObject->name : std::string("gone"));
        } else if (eng::Collider2D* other = value.GetCollider2D()) {
            text += "collider:" + other->gameObject().name;
        } else if (std::string(value.KindName()) == "game object") {
            eng::GameObject* go = value.GetGameObject();
            text += go ? go->name : "gone";
        } else if (std::string(value.KindName()) == "int") {
            text += std::to_string(value.GetInt());
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%.3f", value.GetFloat());
            text += number;
        }
    }
    return text;
}

// A command whose runs go into the journal as "run:<label>" followed by
// "with:<label>:<parameters>" (see Describe).
inline std::shared_ptr<game::ScriptableCommand> Noting(const std::string& label, bool duplicated = false,
                                                       bool once = false) {
    auto trigger = scriptingtest::Recording(label);
    trigger->onRun = [label](const game::EventParameters& p, const game::TriggerEvent&) {
        RecordingCommand::journal().push_back("with:" + label + ":" + Describe(p));
    };
    game::ScriptableCommandDef def;
    def.trigger = std::move(trigger);
    def.triggerOnce = once;
    def.duplicateInClonesAndSplits = duplicated;
    return std::make_shared<game::ScriptableCommand>(std::move(def));
}

// The labels of a list's commands, in order; empty for an absent list.
inline std::vector<std::string> Labels(const std::shared_ptr<game::EventManager>& manager) {
    std::vector<std::string> labels;
    if (!manager || !manager->commandList()) return labels;
    for (const auto& c : *manager->commandList())
        labels.push_back(static_cast<RecordingCommand*>(c->GetTrigger())->label);
    return labels;
}

// The journal's "with:" lines only.
inline std::vector<std::string> Raises() {
    std::vector<std::string> raises;
    for (const auto& line : RecordingCommand::journal()) {
        if (line.rfind("with:", 0) == 0) raises.push_back(line.substr(5));
    }
    return raises;
}

// Stands in for level navigation: before a load it tells that the running level is left,
// and that the level changes when the scene to load is not the active one.
class TestNavigation : public eng::Behaviour, public game::ILevelNavigationManager {
  public:
    std::string currentLevelID;

    void Awake() override { SetInstance(eng::Ref<game::ILevelNavigationManager>(this)); }
    void OnDestroy() override { SetInstance({}); }

    const std::string& CurrentLevelID() const override { return currentLevelID; }
    const game::LevelNavInfo* CurrentLevel() const override { return nullptr; }
    void GotoNextLevel() override {}
    void GotoPrevLevel() override {}
    void LoadMainMenu() override { GotoLevel("Menu"); }
    void GotoLevel(const std::string& levelID) override {
        game::LevelNavEventArgs args;
        unloaded.Raise(*this, args);
        eng::Scene* active = eng::SceneManager::GetActiveScene();
        if (!active || active->name() != levelID) changed.Raise(*this, args);
        currentLevelID = levelID;
        eng::SceneManager::LoadScene(levelID);
    }

    game::LevelNavEvent& LevelStartEvent() override { return start; }
    game::LevelNavEvent& LevelChangedEvent() override { return changed; }
    game::LevelNavEvent& LevelUnloadedEvent() override { return unloaded; }
    game::LevelCompletedSource& LevelCompletedEvent() override { return completed; }
    game::LevelLoadFailedSource& LevelLoadFailedEvent() override { return failed; }

    game::EventHandlers<game::ILevelNavigationManager, game::LevelNavEventArgs> start, changed, unloaded;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelCompletedEventArgs> completed;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelLoadFailedEventArgs> failed;
};

}  // namespace eventcomponentstest
