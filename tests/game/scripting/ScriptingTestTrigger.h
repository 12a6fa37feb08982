#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/scripting/CommandTrigger.h"

namespace scriptingtest {

// A command object that counts its calls and notes, per call, whether the raise's "go1"
// object was still there.
class RecordingTrigger : public game::CommandTrigger {
  public:
    explicit RecordingTrigger(std::string label = {}, std::vector<std::string>* stopJournal = nullptr)
        : label(std::move(label)), stopJournal(stopJournal) {}

    void PreTrigger(const game::EventParameters&, const game::TriggerEvent&) override {}
    void Trigger(const game::EventParameters& parameters, const game::TriggerEvent&) override {
        ++triggers;
        if (parameters) {
            auto go1 = parameters->find("go1");
            if (go1 != parameters->end()) go1Present.push_back(go1->second.GetGameObject() != nullptr);
        }
        if (onTrigger) onTrigger();
    }
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override {
        ++stops;
        if (stopJournal) stopJournal->push_back(label);
    }

    // The scheduler's callback, as a command hands it over.
    std::function<void(const game::EventParameters&, const game::TriggerEvent&)> Callback() {
        return [this](const game::EventParameters& p, const game::TriggerEvent& e) { Trigger(p, e); };
    }

    std::string label;
    std::vector<std::string>* stopJournal;
    int triggers = 0;
    int stops = 0;
    std::vector<bool> go1Present;
    std::function<void()> onTrigger;
};

}  // namespace scriptingtest
