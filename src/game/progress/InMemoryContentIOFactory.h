#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/progress/IContentIOFactory.h"
#include "game/progress/InMemoryContentIO.h"

namespace game {

// Stores of InMemoryContentIO, with the saved game's store registered as the preference
// store's factory registers it. Nothing it holds outlives the run.
class InMemoryContentIOFactory : public IContentIOFactory {
  public:
    InMemoryContentIOFactory();

    void RegisterContentIOName(const std::string& name) override;
    bool IsContentIONameRegistered(const std::string& name) const override;
    IContentIO& GetContentIO(const std::string& name) override;

  private:
    // Held by pointer: callers keep the references they were given while others register.
    std::map<std::string, std::unique_ptr<InMemoryContentIO>> contentIOs_;
};

}  // namespace game
