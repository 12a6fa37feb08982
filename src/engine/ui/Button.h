#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

// A tap target: pointer down on it, then up on it again, is a click. A click runs the
// scene-bound `onClick` handlers in order, then the listeners added in code. One handler
// failing (an exception, a target gone) is logged and the rest still run.
class Button : public Selectable {
  public:
    std::vector<ClickHandler> onClick;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();

    // Runs the click now, as a tap would (nothing when not interactable).
    void Click();
    void OnPointerClick() override { Click(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace eng
