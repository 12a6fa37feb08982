#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ExternalPage.h"

namespace game {

// The parental gate (scene "ParentalGate"): a pop-up that asks for a birth year on a digit
// pad and lets its caller's action through only for a year that makes the person between
// MIN_AGE and MAX_AGE years old by the device's date. The accepted action is handed the one
// pass that lets it open an outside page (ExternalPage). It lives on a persistent object and
// is hidden until opened; while open it works at any time scale (real time throughout).
//
// Guessing is slowed: after REFUSALS_BEFORE_REST refused years in a row the keys rest for
// REST_SECONDS of real time, shown on the field; closing the gate keeps the count.
class ParentalGateManager : public eng::Behaviour {
  public:
    static constexpr int MIN_AGE = 13;
    static constexpr int MAX_AGE = 130;
    static constexpr float CONFIRM_SECONDS = 1.0f;
    static constexpr float SHAKE_DISTANCE = 25.0f;  // canvas units
    static constexpr float SHAKE_SECONDS = 0.25f;
    static constexpr int REFUSALS_BEFORE_REST = 3;
    static constexpr float REST_SECONDS = 30.0f;

    // The testers' year of this build ("" when it has none): typing it makes every level
    // playable for the run. It never opens a page.
    static const char* UnlockAllLevelsCheat();
    // Every level is playable in the level selection for the rest of the run (not saved).
    static inline bool UnlockedAllLevelsCheat = false;

    // Scene data.
    eng::Ref<eng::GameObject> popup;
    eng::Ref<eng::Image> dateFieldBackground;
    eng::Ref<eng::Text> dateFieldText;
    eng::Color colorAgeOK = eng::Color::white();
    eng::Color colorAgeFail = eng::Color::white();
    eng::Color colorAgeNormal = eng::Color::white();

    // The live gate; logs an error and gives null when there is none.
    static ParentalGateManager* Instance();
    static ParentalGateManager* TryInstance() { return instance; }

    // Open: shown and taking digits.
    bool IsBusy() const;
    // Shows the gate for `owner` (a component of the caller's). `onAgeOK` runs when a year is
    // accepted, with the pass for one page; `onClose` whenever the gate closes. Neither runs
    // once `owner` is gone. When the gate is already open, nothing changes and false comes
    // back: the first caller's actions stay.
    bool Open(eng::Component* owner, std::function<void(GatePass)> onAgeOK, std::function<void()> onClose);
    // Cancels a pending confirmation (its action does not run), runs the close action, hides.
    void Close();
    void OnClickDigitButton(int digit);
    void OnClickCloseButton() { Close(); }

    // What the field shows, for tests and the screen.
    bool didEnterBadAge() const { return didEnterBadAge_; }
    bool confirming() const { return static_cast<bool>(waitCoroutine_) && waitCoroutine_.IsRunning(); }
    bool resting() const;
    int refusalsInARow() const { return refusalsInARow_; }
    // The gate closed during this frame: a back press it took is not also for what is below.
    static bool ClosedThisFrame();

    // Calls `callback` once `nbSeconds` of real time have passed (checked at once, then
    // every frame), whatever the time scale.
    eng::Routine WaitForRealSeconds(float nbSeconds, std::function<void()> callback);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Forgets the live gate and the run's counters (tests build many games in one process).
    static void ResetForTests();
    static void ForgetRefusalsForTests() {
        refusalsInARow_ = 0;
        restUntil_ = -1.0;
    }

  private:
    void StartEntry();
    void Refuse(bool counts);
    void Accept();
    void ShowRest();
    void SetFieldColor(const eng::Color& c);
    void SetFieldText(const std::string& text);

    static inline ParentalGateManager* instance = nullptr;
    // Kept across closing and reopening: a child cannot reset the rest by closing the gate.
    static inline int refusalsInARow_ = 0;
    static inline double restUntil_ = -1.0;
    static inline long long closedFrame_ = -1;

    bool registered_ = false;
    std::string entry_;
    bool didEnterBadAge_ = false;
    eng::RoutineHandle waitCoroutine_;
    eng::Ref<eng::Component> owner_;
    std::function<void(GatePass)> onAgeOKCallback_;
    std::function<void()> onCloseCallback_;
    double shakeStart_ = -1.0;
    eng::Vector2 popupHome_;
    bool popupHomeKnown_ = false;
};

}  // namespace game
