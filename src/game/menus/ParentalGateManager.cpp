/*
 * Puts a birth-year check in front of an action supplied by a caller. Open stores the owner and
 * two callbacks and shows the object; OnClickDigitButton then collects digits and, on the fourth,
 * passes the year to Refuse or Accept. Accept waits in a routine before running the age callback,
 * and Close is the shared way out, with the close action as its last step. Update handles the back
 * button, the rest countdown and the shake. The refusal count and the rest deadline are static, so
 * they outlast a closing; a deadline of -1 stands for no rest.
 */
#include "game/menus/ParentalGateManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/scene/SceneManager.h"

#ifndef ICEFALL_UNLOCK_ALL_LEVELS_CHEAT
#define ICEFALL_UNLOCK_ALL_LEVELS_CHEAT ""
#endif

namespace game {

ICEFALL_REFLECT(ParentalGateManager, eng::Behaviour) {
    type.Field("popup", &ParentalGateManager::popup)
        .Field("dateFieldBackground", &ParentalGateManager::dateFieldBackground)
        .Field("dateFieldText", &ParentalGateManager::dateFieldText)
        .Field("colorAgeOK", &ParentalGateManager::colorAgeOK)
        .Field("colorAgeFail", &ParentalGateManager::colorAgeFail)
        .Field("colorAgeNormal", &ParentalGateManager::colorAgeNormal)
        .Method("OnClickDigitButton", &ParentalGateManager::OnClickDigitButton)
        .Method("OnClickCloseButton", &ParentalGateManager::OnClickCloseButton)
        .Method("Close", &ParentalGateManager::Close);
}

namespace {

double Now() {
    return eng::Time::realtimeSinceStartup();
}

}  // namespace

const char* ParentalGateManager::UnlockAllLevelsCheat() {
    return ICEFALL_UNLOCK_ALL_LEVELS_CHEAT;
}

ParentalGateManager* ParentalGateManager::Instance() {
    if (!instance) eng::Log::Error("No ParentalGateManager instantiated in current scene");
    return instance;
}

void ParentalGateManager::ResetForTests() {
    instance = nullptr;
    UnlockedAllLevelsCheat = false;
    refusalsInARow_ = 0;
    restUntil_ = -1.0;
    closedFrame_ = -1;
}

// A second copy destroys its object and returns before registered_ is set, so its OnDestroy leaves
// the first gate's instance pointer alone.
void ParentalGateManager::Awake() {
    if (instance && instance != this) {
        eng::Log::Error("Multiple instances of script ParentalGateManager in the scene, should be singleton");
        eng::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    registered_ = true;
    eng::DontDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
}

void ParentalGateManager::OnDestroy() {
    if (registered_ && instance == this) instance = nullptr;
    registered_ = false;
}

bool ParentalGateManager::ClosedThisFrame() {
    return closedFrame_ == static_cast<long long>(eng::Time::frameCount());
}

bool ParentalGateManager::IsBusy() const {
    return gameObject().activeSelf();
}

bool ParentalGateManager::resting() const {
    return restUntil_ >= 0.0 && Now() < restUntil_;
}

bool ParentalGateManager::Open(eng::Component* owner, std::function<void(GatePass)> onAgeOK,
                               std::function<void()> onClose) {
    if (IsBusy()) return false;
    if (!owner) {
        eng::Log::Error(
            "ParentalGateManager: Open needs the caller's component, so its actions can die with it");
        return false;
    }
    owner_ = owner;
    onAgeOKCallback_ = std::move(onAgeOK);
    onCloseCallback_ = std::move(onClose);
    gameObject().SetActive(true);
    // Clears what the previous visit left on the field. If a rest is still running, ShowRest then
    // puts the countdown there at once.
    StartEntry();
    if (resting()) ShowRest();
    return true;
}

void ParentalGateManager::Close() {
    if (waitCoroutine_) {
        StopRoutine(waitCoroutine_);
        waitCoroutine_ = {};
    }
    // Taken out first: the close action may open the gate again.
    std::function<void()> onClose = std::move(onCloseCallback_);
    onCloseCallback_ = nullptr;
    onAgeOKCallback_ = nullptr;
    // Read before owner_ is cleared, because the close action below runs only for an owner that
    // still exists.
    const bool ownerAlive = static_cast<bool>(owner_);
    owner_ = nullptr;
    // Closing can cut a shake short, which would leave the pop-up off its place the next time it
    // is shown.
    if (popup && popupHomeKnown_) {
        if (auto* rt = popup->GetComponent<eng::RectTransform>()) rt->anchoredPosition = popupHome_;
    }
    shakeStart_ = -1.0;
    closedFrame_ = static_cast<long long>(eng::Time::frameCount());
    // Hidden before the close action runs: IsBusy must already be false, or an Open made from that
    // action would be turned down.
    gameObject().SetActive(false);
    if (onClose && ownerAlive) onClose();
}

void ParentalGateManager::StartEntry() {
    entry_.clear();
    didEnterBadAge_ = false;
    SetFieldColor(colorAgeNormal);
    SetFieldText("");
}

void ParentalGateManager::OnClickDigitButton(int digit) {
    if (!IsBusy() || digit < 0 || digit > 9) return;
    // While confirming, the accepted year stands; while resting, no guess is taken.
    if (confirming() || resting()) return;
    // A refused year stays on the field until the next key, which begins a new one: after a
    // refused 2020, pressing 1 shows "1".
    if (didEnterBadAge_) StartEntry();
    entry_ += static_cast<char>('0' + digit);
    SetFieldText(entry_);
    if (entry_.size() < 4) return;

    // Compared on the fourth digit only, so nothing but a four-digit value can match. It comes
    // before the age test, so a match is refused even when the year would pass.
    const std::string cheat = UnlockAllLevelsCheat();
    if (!cheat.empty() && entry_ == cheat) {
        // The testers' year: all levels open, and it leads nowhere outside the game.
        UnlockedAllLevelsCheat = true;
        eng::Log::Debug("ParentalGateManager: every level is playable for this run");
        Refuse(/*counts=*/false);
        return;
    }
    const int year = std::stoi(entry_);
    const int thisYear = eng::LocalDateTime::Now().year;
    // Calendar years are compared, not birthdays: with 2024 on the device, 1894 to 2011 pass,
    // while 1893 and 2012 are refused.
    if (year > thisYear - MIN_AGE || year < thisYear - MAX_AGE) {
        Refuse(/*counts=*/true);
    } else {
        Accept();
    }
}

void ParentalGateManager::Refuse(bool counts) {
    SetFieldColor(colorAgeFail);
    didEnterBadAge_ = true;
    shakeStart_ = Now();
    if (popup) {
        if (auto* rt = popup->GetComponent<eng::RectTransform>()) {
            // Recorded at the first refusal only. A later one can come while the pop-up is still
            // swinging, and that shifted position must not become its home.
            if (!popupHomeKnown_) popupHome_ = rt->anchoredPosition;
            popupHomeKnown_ = true;
        }
    }
    if (!counts) return;
    // The third counted refusal in a row starts the rest and sets the count back to 0, so it takes
    // three more to start another.
    if (++refusalsInARow_ >= REFUSALS_BEFORE_REST) {
        refusalsInARow_ = 0;
        restUntil_ = Now() + REST_SECONDS;
        ShowRest();
    }
}

void ParentalGateManager::Accept() {
    refusalsInARow_ = 0;
    SetFieldColor(colorAgeOK);
    // The gate stays up in the accepted colour for CONFIRM_SECONDS; confirming() is true
    // meanwhile, which blocks further digits.
    waitCoroutine_ = StartRoutine(WaitForRealSeconds(CONFIRM_SECONDS, [this] {
        // Cleared first, so that Close does not try to stop the routine it is being called from.
        waitCoroutine_ = {};
        std::function<void(GatePass)> onOK = std::move(onAgeOKCallback_);
        onAgeOKCallback_ = nullptr;
        // Runs ahead of Close, so the age action precedes the close action and the gate still
        // counts as busy during it.
        if (onOK && owner_) onOK(GatePass());
        Close();
    }));
}

void ParentalGateManager::ShowRest() {
    // Rounded up, so the countdown does not show zero early: 29.2 seconds left gives "0:30" and
    // 8.4 gives "0:09".
    const int left = static_cast<int>(std::ceil(restUntil_ - Now()));
    SetFieldColor(colorAgeFail);
    SetFieldText("0:" + std::string(left < 10 ? "0" : "") + std::to_string(left < 0 ? 0 : left));
    didEnterBadAge_ = true;
}

// The callback is taken by value because the routine outlives the call that started it and needs
// its own copy.
eng::Routine ParentalGateManager::WaitForRealSeconds(float nbSeconds, std::function<void()> callback) {
    const double start = Now();
    while (Now() - start < nbSeconds)
        co_await eng::NextFrame{};
    callback();
}

void ParentalGateManager::Update() {
    if (eng::Input::GetBackButtonDown()) {
        Close();
        return;
    }
    if (restUntil_ >= 0.0) {
        if (resting()) {
            ShowRest();
        } else {
            // Clearing the deadline makes this branch run once per rest; StartEntry then takes the
            // countdown off the field.
            restUntil_ = -1.0;
            StartEntry();
        }
    }
    if (shakeStart_ >= 0.0 && popup && popupHomeKnown_) {
        auto* rt = popup->GetComponent<eng::RectTransform>();
        const double t = Now() - shakeStart_;
        if (!rt) {
            shakeStart_ = -1.0;
        } else if (t >= SHAKE_SECONDS) {
            rt->anchoredPosition = popupHome_;
            shakeStart_ = -1.0;
        } else {
            // Three swings either side, dying away.
            const double phase = t / SHAKE_SECONDS;
            // The sine makes three full periods while its height shrinks to zero. A twelfth of the
            // way through it peaks, and the offset is 25 * 11/12, about 22.9 units.
            const float dx =
                static_cast<float>(SHAKE_DISTANCE * (1.0 - phase) * std::sin(phase * 6.0 * 3.14159265358979));
            rt->anchoredPosition = {popupHome_.x + dx, popupHome_.y};
        }
    }
}

void ParentalGateManager::SetFieldColor(const eng::Color& c) {
    if (dateFieldBackground) dateFieldBackground->color = c;
}

void ParentalGateManager::SetFieldText(const std::string& text) {
    if (dateFieldText) dateFieldText->text = text;
}

}  // namespace game
