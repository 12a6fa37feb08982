#pragma once

namespace game {

// A component that bursts when the finger sweeps through it (the bubbles).
class IPoppable {
  public:
    virtual ~IPoppable() = default;
    virtual void Pop() = 0;
};

}  // namespace game
