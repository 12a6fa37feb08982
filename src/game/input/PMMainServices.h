#pragma once

#include "engine/core/Ref.h"
#include "game/input/ISlicingInputFactory.h"

namespace game {

class MainBehaviour;

// Reaches the run's slicing-input factory and the running level's main component from
// anywhere.
class PMMainServices {
  public:
    // Made on first use (pointer-driven inputs) and kept for the rest of the run.
    static ISlicingInputFactory& SlicingInputFactory();

    // The main component of the level now running, or empty outside levels. Not owned: the
    // level's main component sets it when created and clears it when destroyed; a handle,
    // so it reads as empty once that component is gone whatever happens.
    static inline eng::Ref<MainBehaviour> mainBehaviour;
};

}  // namespace game
