#pragma once

#include <optional>
#include <string>

namespace game {

// The outside pages the game knows, set when the game is built (the ICEFALL_LINK_* cache
// variables, checked there: https or empty). An empty entry means the page does not exist in
// this build, and the button that would open it is hidden. Opening any of them goes through
// the parental gate (ParentalGateManager) and ExternalPage.
enum class Link {
    COMPANY_URL,
    FEEDBACK_URL,
    PRIVACY_POLICY_URL,
    NEWSLETTER_URL,
    FACEBOOK_PAGE_URL,
    TWITTER_PAGE_URL,
    CREDITS_PAGE_URL,
    TEACHERS_URL,
    RATE_MY_APP_URL,
    XPROMO_PM2_MAIN_MENU_APP_STORE_URL,
    XPROMO_PM2_END_OF_GAME_APP_STORE_URL,
    XPROMO_PM2_MAIN_MENU_GOOGLE_PLAY_URL,
    COUNT
};

class Links {
  public:
    static const std::string& Get(Link link);
    static const char* NameOf(Link link);

    // The support page of the crash and error dialogs (the build's ICEFALL_SUPPORT_URL).
    static const std::string& SUPPORT_URL();
    static const std::string& CRASH_SUPPORT_URL() { return SUPPORT_URL(); }
    // This game's store page, on every platform.
    static const std::string& RATE_MY_APP_URL() { return Get(Link::RATE_MY_APP_URL); }
    // The follow-up game's store page: Google Play on Android, the iOS store elsewhere, with
    // the campaign tag of the main menu or of the end of game.
    static const std::string& PM2_URL_MAIN_MENU();
    static const std::string& PM2_URL_END_OF_GAME();

    // Tests give an entry their own address; std::nullopt restores the built one.
    static void SetForTests(Link link, std::optional<std::string> url);
    static void ResetForTests();
};

}  // namespace game
