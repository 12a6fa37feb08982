#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/menus/Links.h"
#include "game/menus/MainMenu.h"

namespace game {

// The parents' area (scenes "ParentMenu" and "ParentMenu_tomewell"): a panel over the main
// menu whose buttons each lead, through the parental gate, to one outside page of Links. A
// button whose page this build lacks is hidden. It lives on a persistent object, hidden until
// opened; while the gate is open above it, its close button and the back button are ignored,
// so back closes the gate first and the panel with the next press.
class ParentMenuManager : public eng::Behaviour, public IParentMenuManager {
  public:
    // Scene data: the panel's buttons, hidden when their page is empty in this build.
    eng::TemplateAsset errorMessagePrefab;  // not read by the panel's logic
    eng::Ref<eng::GameObject> ratingButton;
    eng::Ref<eng::GameObject> newsletterButton;
    eng::Ref<eng::GameObject> likeButton;
    eng::Ref<eng::GameObject> feedbackButton;
    eng::Ref<eng::GameObject> logoButton;
    eng::Ref<eng::GameObject> twitterButton;
    eng::Ref<eng::GameObject> privacyPolicyButton;
    eng::Ref<eng::GameObject> creditsButton;
    eng::Ref<eng::GameObject> teacherGuideButton;

    bool isParentalGateOpen = false;

    // The live panel; logs an error and gives null when there is none.
    static ParentMenuManager* Instance();
    static ParentMenuManager* TryInstance() { return instance; }

    void Open(std::function<void()> closeCallback);
    void OpenParentMenu(std::function<void()> onClose) override { Open(std::move(onClose)); }
    bool IsOpen() const { return gameObject().activeSelf(); }
    // The panel closed during this frame: the back press it took does not quit the game too.
    bool ClosedThisFrame() const override;

    void OnClickCloseButton();
    void OnClickRatingButton() { OpenParentalGate(Links::RATE_MY_APP_URL()); }
    void OnClickNewsletterButton() { OpenParentalGate(Links::Get(Link::NEWSLETTER_URL)); }
    void OnClickLikeButton() { OpenParentalGate(Links::Get(Link::FACEBOOK_PAGE_URL)); }
    void OnClickFeedbackButton() { OpenParentalGate(Links::Get(Link::FEEDBACK_URL)); }
    void OnClickLogoButton() { OpenParentalGate(Links::Get(Link::COMPANY_URL)); }
    void OnClickTwitterButton() { OpenParentalGate(Links::Get(Link::TWITTER_PAGE_URL)); }
    void OnClickPrivacyPolicyButton() { OpenParentalGate(Links::Get(Link::PRIVACY_POLICY_URL)); }
    void OnClickCreditsButton() { OpenParentalGate(Links::Get(Link::CREDITS_PAGE_URL)); }
    void OnClickTeacherGuideButton() { OpenParentalGate(Links::Get(Link::TEACHERS_URL)); }
    // Opens the gate (unless it is already open for this panel) with an accepted action that
    // opens `url`. An empty address opens no gate.
    void OpenParentalGate(const std::string& url);
    // Hides each button whose page is empty in this build.
    void ShowOrHideButtons();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetForTests() { instance = nullptr; }

  private:
    static inline ParentMenuManager* instance = nullptr;
    bool registered_ = false;
    long long closedFrame_ = -1;
    std::function<void()> onCloseCallback_;
};

}  // namespace game
