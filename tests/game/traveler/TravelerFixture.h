#pragma once

// A small level built in code for the traveler's tests: a ground, travel nodes with their
// informant areas, blocks, and a mammoth with a body, a collider and an animator whose tiny
// controller shows which trigger fired or which state was played. The services the mammoth
// reaches through the common contracts (navigation, the hats catalogue, the worn hat) are
// fakes that record what they are asked.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenSystem.h"
#include "game/blocks/BlockBehaviour.h"
#include "game/common/ICurrentHatService.h"
#include "game/common/IHatsManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/ITravelEventsRaiser.h"
#include "game/common/LevelRestartCounter.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "game/traveler/TravelNodeInformantBehaviour.h"

namespace travelertest {

// Writes each raise into the fixture's journal as "reached:<object>" or "visible:<object>".
class EventsRecorder : public eng::Behaviour, public game::ITravelEventsRaiser {
  public:
    std::vector<std::string>* journal = nullptr;
    void RaiseTravelNodeReached() override { journal->push_back("reached:" + name()); }
    void RaiseLastTravelNodeVisible() override { journal->push_back("visible:" + name()); }
};

// A runtime of its own for one row of a table (virtual clock, physics, tweens), so rows share
// no objects and no time.
struct CaseRuntime {
    eng::Runtime runtime;
    CaseRuntime() {
        runtime.UseVirtualClock();
        eng::Physics2D::Of(runtime);
        eng::TweenSystem::Of(runtime);
    }
};

class FakeNavigation : public eng::Behaviour, public game::ILevelNavigationManager {
  public:
    game::LevelNavInfo current;
    std::string id;
    int nextLevelRequests = 0;

    void Awake() override { SetInstance(eng::Ref<game::ILevelNavigationManager>(this)); }
    void SetLevel(const std::string& levelID, std::optional<std::string> hatID) {
        id = levelID;
        auto level = std::make_shared<game::LevelObject>();
        level->ID = levelID;
        level->hatID = std::move(hatID);
        current.SetLevelInfo(level);
    }
    const std::string& CurrentLevelID() const override { return id; }
    const game::LevelNavInfo* CurrentLevel() const override { return id.empty() ? nullptr : &current; }
    void GotoNextLevel() override { ++nextLevelRequests; }
    void GotoPrevLevel() override {}
    void GotoLevel(const std::string&) override {}
    void LoadMainMenu() override {}
    game::LevelNavEvent& LevelStartEvent() override { return events; }
    game::LevelNavEvent& LevelChangedEvent() override { return events; }
    game::LevelNavEvent& LevelUnloadedEvent() override { return events; }
    game::LevelCompletedSource& LevelCompletedEvent() override { return completed; }
    game::LevelLoadFailedSource& LevelLoadFailedEvent() override { return failed; }
    game::EventHandlers<game::ILevelNavigationManager, game::LevelNavEventArgs> events;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelCompletedEventArgs> completed;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelLoadFailedEventArgs> failed;
};

// A catalogue of a few hats; unknown ids behave as the real catalogue's do (logged).
class FakeHats : public eng::Behaviour, public game::IHatsManager {
  public:
    std::map<std::string, game::HatDef> hats;
    std::map<std::string, std::shared_ptr<eng::Sprite>> sprites;  // by hat ID
    std::vector<std::string> unlocked;
    std::string latest = ID_NO_HAT;

    void Awake() override {
        Add("NoHat", "hairhat", 0.0f, 0.05f);
        SetInstance(eng::Ref<game::IHatsManager>(this));
    }
    void Add(const std::string& id, std::optional<std::string> image, float x, float y) {
        game::HatDef hat;
        hat.ID = id;
        hat.travelerHeadImage = std::move(image);
        hat.travelerHeadOffsetX = x;
        hat.travelerHeadOffsetY = y;
        hats[id] = hat;
    }
    const game::HatDef& GetHatDef(const std::string& id) const override {
        const auto it = hats.find(id);
        if (it != hats.end()) return it->second;
        eng::Log::Error("HatsManager was asked for a specific hat, but that hat (" + id +
                        ") is not supported");
        return hats.at("NoHat");
    }
    std::shared_ptr<eng::Sprite> GetSpriteHat(const std::string& id) const override {
        const auto it = sprites.find(id);
        return it == sprites.end() ? nullptr : it->second;
    }
    bool UnlockHat(const std::string& id) override {
        if (!hats.count(id)) return false;
        unlocked.push_back(id);
        latest = id;
        return true;
    }
    const std::string& LatestUnlockedHatID() const override { return latest; }
};

class FakeWornHat : public eng::Behaviour, public game::ICurrentHatService {
  public:
    std::optional<std::string> worn;
    std::vector<std::optional<std::string>> saves;
    bool failSaves = false;  // the hat is worn, the save throws (a full disk)

    void Awake() override { SetInstance(eng::Ref<game::ICurrentHatService>(this)); }
    std::optional<std::string> CurrentHatID() const override { return worn; }
    void SetCurrentHatAndSave(std::optional<std::string> hatID) override {
        if (worn == hatID) return;
        worn = std::move(hatID);
        if (failSaves) throw std::runtime_error("disk full");
        saves.push_back(worn);
    }
};

// Every trigger leads to a state named "T.<trigger>" (the base triggers to "Idle" and
// "Move"), and every state the mammoth plays directly exists, so the animator's current
// state tells what the controller did.
inline std::shared_ptr<const eng::AnimatorController> MammothTestController() {
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        const char* reactions[] = {"Thinking", "Happy", "Scared", "Surprised", "LookForward", "LookDown"};
        const char* played[] = {"Thinking",      "JoyIdle",     "JoyWalk",  "ScaredIdle", "ScaredWalk",
                                "SurprisedIdle", "LookForward", "LookDown", "HatGrab",    "GiveHat"};
        nlohmann::json doc;
        doc["parameters"] = {{{"name", "GotoIdleState"}, {"type", "trigger"}},
                             {{"name", "GotoMoveState"}, {"type", "trigger"}}};
        doc["defaultState"] = "Idle";
        doc["states"] = {{{"name", "Idle"}}, {{"name", "Move"}}};
        doc["anyState"] = {{{"to", "Idle"}, {"trigger", "GotoIdleState"}},
                           {{"to", "Move"}, {"trigger", "GotoMoveState"}}};
        for (const char* r : reactions) {
            doc["parameters"].push_back({{"name", r}, {"type", "trigger"}});
            doc["states"].push_back({{"name", std::string("T.") + r}});
            doc["anyState"].push_back({{"to", std::string("T.") + r}, {"trigger", r}});
        }
        for (const char* p : played)
            doc["states"].push_back({{"name", std::string(p)}});
        return eng::AnimatorController::FromJson(doc, "animations/test/Mammoth");
    }();
    return controller;
}

class TravelerFixture : public ::testing::Test {
  protected:
    TravelerFixture() {
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock();
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::Physics2D::Of(runtime);
        eng::TweenSystem::Of(runtime);
        game::LevelRestartCounter::restartCount = 0;
        Ground();
    }
    ~TravelerFixture() override {
        game::LevelRestartCounter::restartCount = -1;
        eng::Log::SetEcho(true);
    }

    // A long floor whose top is at y = 0.
    eng::GameObject* Ground() {
        eng::GameObject* go = eng::GameObject::Create("Ground");
        go->transform().localPosition = {0.0f, -0.5f, 0.0f};
        go->AddComponent<eng::BoxCollider2D>()->SetSize({400.0f, 1.0f});
        return go;
    }

    // A node at (x, 1); with an informant area, a trigger box `width` wide ending at the node.
    game::TravelNode* Node(int id, float x, float informantWidth = 0.0f, float angle = 0.0f) {
        eng::GameObject* go = eng::GameObject::Create("Node" + std::to_string(id));
        go->transform().localPosition = {x, 1.0f, 0.0f};
        go->transform().localRotation = angle;
        auto* node = go->AddComponent<game::TravelNode>();
        node->nodeId = id;
        if (informantWidth > 0.0f) {
            eng::GameObject* area = eng::GameObject::Create("Informant" + std::to_string(id));
            area->transform().localPosition = {x - informantWidth / 2.0f, 1.0f, 0.0f};
            auto* box = area->AddComponent<eng::BoxCollider2D>();
            box->SetSize({informantWidth, 2.0f});
            box->SetIsTrigger(true);
            area->AddComponent<game::TravelNodeInformantBehaviour>();
            node->backInformant = area;
        }
        auto* recorder = go->AddComponent<EventsRecorder>();
        recorder->journal = &journal;
        return node;
    }

    // A 1 x 1 block resting on the ground at x (dynamic body, so contacts with areas count).
    eng::GameObject* Block(float x, float y = 0.5f, const std::string& name = "IceBlock") {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().localPosition = {x, y, 0.0f};
        go->AddComponent<eng::Rigidbody2D>();
        go->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
        go->AddComponent<game::BlockBehaviour>()->computeMassBasedOnDensity = false;
        return go;
    }

    // The mammoth at (x, 1), built inactive so its fields are set before it wakes.
    game::MammothBehaviour* Mammoth(float x = 0.0f, bool startIdle = false, bool forceHard = false,
                                    float angle = 0.0f) {
        eng::GameObject* go = eng::GameObject::Create(game::MammothBehaviour::TRAVELER_OBJECT_NAME);
        go->SetActive(false);
        go->transform().localPosition = {x, 1.0f, 0.0f};
        go->transform().localRotation = angle;
        go->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0.0f);
        go->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
        go->AddComponent<eng::Animator>()->controller = MammothTestController();
        auto* mammoth = go->AddComponent<game::MammothBehaviour>();
        mammoth->startIdle = startIdle;
        mammoth->forceHardAnimationTransition = forceHard;
        auto* recorder = go->AddComponent<EventsRecorder>();
        recorder->journal = &journal;
        go->SetActive(true);
        return mammoth;
    }

    FakeNavigation* Navigation(const std::string& level = "Level1", std::optional<std::string> hatID = {}) {
        auto* nav = eng::GameObject::Create("Navigation")->AddComponent<FakeNavigation>();
        nav->SetLevel(level, std::move(hatID));
        return nav;
    }
    FakeHats* Hats() { return eng::GameObject::Create("Hats")->AddComponent<FakeHats>(); }
    FakeWornHat* WornHat() { return eng::GameObject::Create("WornHat")->AddComponent<FakeWornHat>(); }

    static std::string StateOf(const game::MammothBehaviour& mammoth) {
        return mammoth.currentState() ? mammoth.currentState()->stateName() : "none";
    }
    static std::string AnimationOf(const game::MammothBehaviour& mammoth) {
        return mammoth.gameObject().GetComponent<eng::Animator>()->currentStateName();
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }
    // Frames of the current runtime until `done` holds, at most `limit`; -1 when it never did.
    template <class Done>
    int FramesUntil(Done done, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            eng::Runtime::Current().RunFrame();
            if (done()) return frame;
        }
        return -1;
    }

    eng::LogCapture log;
    eng::Runtime runtime;
    std::vector<std::string> journal;
};

}  // namespace travelertest
