#pragma once

#include <string>

#include "game/scripting/CommandTrigger.h"

namespace game {

// Ends the running level's scheduled runs named `nameOfCommandToStop` (every run whose
// name starts with it, with `nameIsPrefix`; an empty prefix ends them all). Outside a
// level it does nothing.
class StopCommandCommand : public CommandTrigger {
  public:
    std::string nameOfCommandToStop;
    bool nameIsPrefix = false;

    void PreTrigger(const EventParameters&, const TriggerEvent&) override {}
    void Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) override;
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return true; }
    void Stop() override {}
};

}  // namespace game
