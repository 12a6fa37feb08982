/*
 * Holds the outside addresses in one table, filled from the built-in values and indexed by Link.
 * Get and NameOf check the range themselves and answer an unknown link with an empty string or
 * "?". The store getters choose an entry by platform and go through Get, so an address replaced
 * for a test reaches them too.
 */
#include "game/menus/Links.h"

#include <array>

#include "engine/platform/DevicePlatform.h"
#include "engine/platform/Endpoints.h"
#include "icefall_links.h"

namespace game {

namespace {

// COUNT stands last in Link, so it equals the number of links. A link added without its row in
// kEntries would still compile, but leave null pointers from which Reset cannot build a string.
constexpr int kCount = static_cast<int>(Link::COUNT);

struct Entry {
    const char* name;
    const char* built;
};

// In the order of Link.
constexpr std::array<Entry, kCount> kEntries = {{
    {"COMPANY_URL", icefall_build::kCOMPANY_URL},
    {"FEEDBACK_URL", icefall_build::kFEEDBACK_URL},
    {"PRIVACY_POLICY_URL", icefall_build::kPRIVACY_POLICY_URL},
    {"NEWSLETTER_URL", icefall_build::kNEWSLETTER_URL},
    {"FACEBOOK_PAGE_URL", icefall_build::kFACEBOOK_PAGE_URL},
    {"TWITTER_PAGE_URL", icefall_build::kTWITTER_PAGE_URL},
    {"CREDITS_PAGE_URL", icefall_build::kCREDITS_PAGE_URL},
    {"TEACHERS_URL", icefall_build::kTEACHERS_URL},
    {"RATE_MY_APP_URL", icefall_build::kRATE_MY_APP_URL},
    {"XPROMO_PM2_MAIN_MENU_APP_STORE_URL", icefall_build::kXPROMO_PM2_MAIN_MENU_APP_STORE_URL},
    {"XPROMO_PM2_END_OF_GAME_APP_STORE_URL", icefall_build::kXPROMO_PM2_END_OF_GAME_APP_STORE_URL},
    {"XPROMO_PM2_MAIN_MENU_GOOGLE_PLAY_URL", icefall_build::kXPROMO_PM2_MAIN_MENU_GOOGLE_PLAY_URL},
}};

struct Table {
    std::array<std::string, kCount> values;
    Table() { Reset(); }
    void Reset() {
        for (int i = 0; i < kCount; ++i)
            values[static_cast<std::size_t>(i)] = kEntries[static_cast<std::size_t>(i)].built;
    }
};

// Built on first use, so other static objects can ask for a link during start-up.
Table& Values() {
    static Table table;
    return table;
}

// Falls back to 0 only to stay inside the array; callers reject an invalid link first.
std::size_t IndexOf(Link link) {
    const int i = static_cast<int>(link);
    return static_cast<std::size_t>(i >= 0 && i < kCount ? i : 0);
}

bool OnAndroid() {
    return eng::DevicePlatforms::Current() == eng::DevicePlatform::Android;
}

}  // namespace

const std::string& Links::Get(Link link) {
    static const std::string none;
    const int i = static_cast<int>(link);
    if (i < 0 || i >= kCount) return none;
    return Values().values[IndexOf(link)];
}

const char* Links::NameOf(Link link) {
    const int i = static_cast<int>(link);
    return i >= 0 && i < kCount ? kEntries[IndexOf(link)].name : "?";
}

const std::string& Links::SUPPORT_URL() {
    return eng::Endpoints::SupportUrl();
}

const std::string& Links::PM2_URL_MAIN_MENU() {
    return Get(OnAndroid() ? Link::XPROMO_PM2_MAIN_MENU_GOOGLE_PLAY_URL
                           : Link::XPROMO_PM2_MAIN_MENU_APP_STORE_URL);
}

// Android has one store entry, so both getters return the same address there.
const std::string& Links::PM2_URL_END_OF_GAME() {
    return Get(OnAndroid() ? Link::XPROMO_PM2_MAIN_MENU_GOOGLE_PLAY_URL
                           : Link::XPROMO_PM2_END_OF_GAME_APP_STORE_URL);
}

void Links::SetForTests(Link link, std::optional<std::string> url) {
    const int i = static_cast<int>(link);
    if (i < 0 || i >= kCount) return;
    // The string is changed in place, so references handed out by Get see the new value.
    Values().values[IndexOf(link)] = url ? *url : std::string(kEntries[IndexOf(link)].built);
}

void Links::ResetForTests() {
    Values().Reset();
}

}  // namespace game
