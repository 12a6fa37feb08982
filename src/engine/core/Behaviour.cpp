/*
 * Switching stores the flag before the runtime hears of it, and a repeated value, a missing
 * runtime or a dead or unattached behaviour sends no notice.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeAccess.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Runtime* rt = Runtime::TryCurrent(); rt && IsAlive() && attached())
        RuntimeAccess::OnEnabledChanged(*rt, *this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && Component::isActiveAndEnabled();
}

}  // namespace eng
