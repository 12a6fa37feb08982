/*
 * Hands an address to the system against a pass, returning the system's own answer.
 */
#include "game/services/ExternalPage.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

bool ExternalPage::Open(GatePass&& pass, const std::string& url) {
    // Taking the pass over before the checks empties the caller's, so an empty address or a
    // refusal by the system uses it up too.
    GatePass spent(std::move(pass));
    if (!spent.valid()) {
        eng::Log::Error("ExternalPage: no page opened without the parental gate's pass (" + url + ")");
        return false;
    }
    if (url.empty()) {
        eng::Log::Error("ExternalPage: this build has no address for the page asked for");
        return false;
    }
    return eng::Application::OpenURL(url);
}

}  // namespace game
