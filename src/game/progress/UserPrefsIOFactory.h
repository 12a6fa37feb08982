#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/progress/IContentIOFactory.h"
#include "game/progress/UserPrefsIO.h"

namespace game {

// The stores kept in the preference store. Registers "fractionsGame_GameState" (the saved
// game) when made. Owned by the service root for the whole run.
class UserPrefsIOFactory : public IContentIOFactory {
  public:
    static constexpr const char* GAME_STATE = "fractionsGame_GameState";

    UserPrefsIOFactory();

    void RegisterContentIOName(const std::string& name) override;
    bool IsContentIONameRegistered(const std::string& name) const override;
    IContentIO& GetContentIO(const std::string& name) override;

  private:
    // Held by pointer: callers keep the references they were given while others register.
    std::map<std::string, std::unique_ptr<UserPrefsIO>> contentIOs_;
};

}  // namespace game
