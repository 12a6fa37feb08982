/*
 * Runs the parents' panel as a single object that is kept across scene loads and hidden while not
 * in use. Open stores the caller's callback and shows the panel, and OnClickCloseButton hides it
 * and calls that callback once. Links go through OpenParentalGate, which raises isParentalGateOpen
 * until the gate reports that it has closed. While that flag is set, neither the close button nor
 * the back button closes the panel.
 */
#include "game/menus/ParentMenuManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/ParentalGateManager.h"
#include "game/services/ExternalPage.h"

namespace game {

ICEFALL_REFLECT(ParentMenuManager, eng::Behaviour) {
    type.Field("errorMessagePrefab", &ParentMenuManager::errorMessagePrefab)
        .Field("ratingButton", &ParentMenuManager::ratingButton)
        .Field("newsletterButton", &ParentMenuManager::newsletterButton)
        .Field("likeButton", &ParentMenuManager::likeButton)
        .Field("feedbackButton", &ParentMenuManager::feedbackButton)
        .Field("logoButton", &ParentMenuManager::logoButton)
        .Field("twitterButton", &ParentMenuManager::twitterButton)
        .Field("privacyPolicyButton", &ParentMenuManager::privacyPolicyButton)
        .Field("creditsButton", &ParentMenuManager::creditsButton)
        .Field("teacherGuideButton", &ParentMenuManager::teacherGuideButton)
        .Method("OnClickCloseButton", &ParentMenuManager::OnClickCloseButton)
        .Method("OnClickRatingButton", &ParentMenuManager::OnClickRatingButton)
        .Method("OnClickNewsletterButton", &ParentMenuManager::OnClickNewsletterButton)
        .Method("OnClickLikeButton", &ParentMenuManager::OnClickLikeButton)
        .Method("OnClickFeedbackButton", &ParentMenuManager::OnClickFeedbackButton)
        .Method("OnClickLogoButton", &ParentMenuManager::OnClickLogoButton)
        .Method("OnClickTwitterButton", &ParentMenuManager::OnClickTwitterButton)
        .Method("OnClickPrivacyPolicyButton", &ParentMenuManager::OnClickPrivacyPolicyButton)
        .Method("OnClickCreditsButton", &ParentMenuManager::OnClickCreditsButton)
        .Method("OnClickTeacherGuideButton", &ParentMenuManager::OnClickTeacherGuideButton);
}

ParentMenuManager* ParentMenuManager::Instance() {
    if (!instance) eng::Log::Error("No ParentMenuManager instantiated in current scene");
    return instance;
}

void ParentMenuManager::Awake() {
    // The first instance stays. A later one destroys itself before it registers, so its OnDestroy
    // leaves the shared pointer alone.
    if (instance && instance != this) {
        eng::Log::Error("Multiple instances of script ParentMenuManager in the scene, should be singleton");
        eng::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    registered_ = true;
    ShowOrHideButtons();
    eng::DontDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
}

void ParentMenuManager::OnDestroy() {
    if (registered_ && instance == this) instance = nullptr;
    registered_ = false;
}

// Pairs each button with its address and hides those whose address is empty. The pointers lead to
// strings that Links owns and are used only within this call. A button not set in the scene is
// skipped.
void ParentMenuManager::ShowOrHideButtons() {
    const std::pair<eng::GameObject*, const std::string*> buttons[] = {
        {ratingButton.get(), &Links::RATE_MY_APP_URL()},
        {newsletterButton.get(), &Links::Get(Link::NEWSLETTER_URL)},
        {likeButton.get(), &Links::Get(Link::FACEBOOK_PAGE_URL)},
        {feedbackButton.get(), &Links::Get(Link::FEEDBACK_URL)},
        {logoButton.get(), &Links::Get(Link::COMPANY_URL)},
        {twitterButton.get(), &Links::Get(Link::TWITTER_PAGE_URL)},
        {privacyPolicyButton.get(), &Links::Get(Link::PRIVACY_POLICY_URL)},
        {creditsButton.get(), &Links::Get(Link::CREDITS_PAGE_URL)},
        {teacherGuideButton.get(), &Links::Get(Link::TEACHERS_URL)},
    };
    for (const auto& button : buttons) {
        if (button.first) button.first->SetActive(!button.second->empty());
    }
}

void ParentMenuManager::Open(std::function<void()> closeCallback) {
    onCloseCallback_ = std::move(closeCallback);
    // Repeated at each opening, so the buttons follow the addresses as they are now and not as
    // they were in Awake.
    ShowOrHideButtons();
    gameObject().SetActive(true);
}

void ParentMenuManager::OnClickCloseButton() {
    if (isParentalGateOpen || !IsOpen()) return;
    // Taken out of the member before it is called, so a callback that opens the panel again can
    // store a new one without losing it here.
    std::function<void()> onClose = std::move(onCloseCallback_);
    onCloseCallback_ = nullptr;
    // Recorded before the callback runs, so code called from it already sees ClosedThisFrame as
    // true.
    closedFrame_ = static_cast<long long>(eng::Time::frameCount());
    gameObject().SetActive(false);
    if (onClose) onClose();
}

// Needs no reset: after a close in frame 120 this is true for the rest of frame 120 and false from
// 121 on.
bool ParentMenuManager::ClosedThisFrame() const {
    return closedFrame_ == static_cast<long long>(eng::Time::frameCount());
}

void ParentMenuManager::OpenParentalGate(const std::string& url) {
    // An empty address has no page to open, so the gate is not shown for it.
    if (isParentalGateOpen || url.empty()) return;
    ParentalGateManager* gate = ParentalGateManager::Instance();
    if (!gate) return;
    const bool opened = gate->Open(
        this, [url](GatePass pass) { ExternalPage::Open(std::move(pass), url); },
        [self = eng::Ref<ParentMenuManager>(this)] {
            if (self) self->isParentalGateOpen = false;
        });
    // A gate already open for another caller keeps its actions; this panel stays as it was.
    if (opened) isParentalGateOpen = true;
}

void ParentMenuManager::Update() {
    // The gate above the panel takes the back button first (it closes in its own update).
    ParentalGateManager* gate = ParentalGateManager::TryInstance();
    // Three cases leave the back press to the gate: this panel opened it, it is busy for someone
    // else, or it closed in this very frame. Without the last one, a single press could close the
    // gate and then the panel.
    if (isParentalGateOpen || (gate && gate->IsBusy()) || ParentalGateManager::ClosedThisFrame()) return;
    if (eng::Input::GetBackButtonDown()) OnClickCloseButton();
}

}  // namespace game
