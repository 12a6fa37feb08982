#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"

namespace game {

// The hat the player's mammoth wears, as the saved game keeps it. The mammoth sits below the
// saved progress, so it reaches the worn hat through Instance() without knowing the service
// root behind it (EngineBhvr registers itself).
class ICurrentHatService {
  public:
    virtual ~ICurrentHatService() = default;

    // The live service, or null (no service root: a scene opened on its own).
    static ICurrentHatService* Instance() { return instance_.get(); }

    // The worn hat; none in a new game.
    virtual std::optional<std::string> CurrentHatID() const = 0;
    // Wears `hatID` and saves at once when that changed the worn hat, so a hat just won and
    // put on survives the app being closed. Throws when the save could not be written; the
    // hat stays worn in memory and the next save writes it.
    virtual void SetCurrentHatAndSave(std::optional<std::string> hatID) = 0;

  protected:
    static void SetInstance(eng::Ref<ICurrentHatService> live) { instance_ = std::move(live); }

  private:
    static inline eng::Ref<ICurrentHatService> instance_;
};

}  // namespace game
