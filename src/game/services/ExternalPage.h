#pragma once

#include <string>

namespace game {

class ParentalGateManager;

// Leave to open one outside page: minted only by the parental gate, for the action it runs
// once a grown-up's birth year is accepted. Moving it hands it on; opening a page uses it up.
class GatePass {
  public:
    GatePass(GatePass&& other) noexcept : valid_(other.valid_) { other.valid_ = false; }
    GatePass& operator=(GatePass&& other) noexcept {
        valid_ = other.valid_;
        other.valid_ = false;
        return *this;
    }
    GatePass(const GatePass&) = delete;
    GatePass& operator=(const GatePass&) = delete;

    bool valid() const { return valid_; }

  private:
    friend class ParentalGateManager;
    friend class ExternalPage;
    GatePass() : valid_(true) {}
    bool valid_ = false;
};

// The game's one way out to the system's browser or store: every page the game opens goes
// through here, with a pass from the parental gate.
class ExternalPage {
  public:
    // Opens `url`, spending the pass. False, with an error, for a spent pass or an empty
    // address (an entry of the build's links left empty), and when the system refuses it.
    static bool Open(GatePass&& pass, const std::string& url);
};

}  // namespace game
