#pragma once

#include "game/input/ISlicingInputFactory.h"

namespace game {

class MainBehaviour;

// Reaches the run's slicing-input factory and the running level's main component from
// anywhere.
class PMMainServices {
  public:
    // Made on first use (pointer-driven inputs) and kept for the rest of the run.
    static ISlicingInputFactory& SlicingInputFactory();

    // The main component of the level now running, or null outside levels. Not owned: the
    // level's main component sets it when created and clears it when destroyed.
    static inline MainBehaviour* mainBehaviour = nullptr;
};

}  // namespace game
