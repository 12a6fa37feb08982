/*
 * Stores listeners added in code beside the scene-bound handlers, and runs a click over copies of
 * both lists, with a separate guard around each call.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/GameObject.h"

namespace eng {

int Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up from 1 and are not reused after a removal, so an old id cannot match a newer
    // listener.
    return nextListener_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    if (!IsInteractable()) return;
    // Copies: a handler may destroy this button or change its listeners.
    const std::vector<ClickHandler> handlers = onClick;
    const auto listeners = listeners_;
    // Read up front too, while the button still exists.
    const std::string owner = gameObject().name;
    for (const ClickHandler& h : handlers)
        Guarded([&] { h.Invoke(owner); }, "button click");
    for (const auto& l : listeners)
        Guarded([&] { l.second(); }, "button click");
}

}  // namespace eng
