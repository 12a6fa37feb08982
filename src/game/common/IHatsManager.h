#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/common/HatDef.h"

namespace eng {
class Sprite;
}

namespace game {

// The run's hats catalogue as the mammoth and its states see it: they sit below the saved
// progress that owns the catalogue, so they reach it through Instance() without knowing the
// component behind it.
class IHatsManager {
  public:
    static constexpr const char* ID_NO_HAT = "NoHat";

    virtual ~IHatsManager() = default;

    // The live catalogue, or null (none was made, or its file could not be read).
    static IHatsManager* Instance() { return instance_.get(); }

    // The hat's record; for an ID the catalogue lacks, an error naming it is logged and the
    // "NoHat" record is returned.
    virtual const HatDef& GetHatDef(const std::string& id) const = 0;
    // The sprite the hat wears on the mammoth's head; null when it has none, or (logged) when
    // the catalogue lacks the ID.
    virtual std::shared_ptr<eng::Sprite> GetSpriteHat(const std::string& id) const = 0;
    // Marks the hat won and saves the game. An ID the catalogue lacks unlocks nothing and is
    // logged as an error naming it; false then.
    virtual bool UnlockHat(const std::string& id) = 0;
    // The hat unlocked last in this run ("NoHat" before any).
    virtual const std::string& LatestUnlockedHatID() const = 0;

  protected:
    static void SetInstance(eng::Ref<IHatsManager> live) { instance_ = std::move(live); }

  private:
    static inline eng::Ref<IHatsManager> instance_;
};

}  // namespace game
