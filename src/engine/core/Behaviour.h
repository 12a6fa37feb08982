#pragma once

#include "engine/core/Component.h"

namespace eng {

// A component that can be switched off: a disabled behaviour gets no Start, updates or
// pointer callbacks, and OnDisable/OnEnable when switched.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool enabledSelf() const override { return enabled_; }
    bool isActiveAndEnabled() const override;

  private:
    friend struct BehaviourFields;
    bool enabled_ = true;
};

}  // namespace eng
