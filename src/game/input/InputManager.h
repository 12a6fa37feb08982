#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/input/IInputManager.h"

namespace game {

// Where the scene's input manager is found. The registered manager is not owned here: a
// MouseInputManager registers itself when created and takes itself out when destroyed, and
// the holder is a handle that reads as empty once its manager is gone in any case.
class InputManager {
  public:
    // The depth (world units in front of the camera) given with the pointer's screen
    // position when it becomes a world point: the camera sits at z = -10, so the point lands
    // on the z = 0 plane the game lives on. Every pointer conversion in the game uses it.
    static constexpr float MAGIC_NUMBER_FOR_SCREENTOWORLDPOINT = 10.0f;

    // The registered manager; with none, logs "No InputManager instantiated in current
    // scene" (on every such call) and returns null.
    static IInputManager* Instance();
    // Registers `manager`. A second registration logs that the manager should be a
    // singleton and replaces the first anyway.
    static void SetInstance(IInputManager* manager);
    // Empties the holder if `manager` is the one registered (a manager going away must not
    // leave the next scene a dangling one). No log.
    static void Unregister(const IInputManager* manager);
    // The registered manager or null, without the error line: for code that only asks
    // whether there is one.
    static IInputManager* TryInstance() { return instance.get(); }

    // The pointer's screen position through the main camera at
    // MAGIC_NUMBER_FOR_SCREENTOWORLDPOINT, in world units; none without a main camera.
    static std::optional<eng::Vector3> PointerWorldPoint();

    // Inputs at rest need no update until the main button goes down; layers above may stop
    // updating them meanwhile. Wake tells the one listener (null for none) that a change
    // outside the inputs' own updates may have ended that rest: a manager registered or gone,
    // a manager locked or unlocked, an input taking the swipe.
    static void SetWakeListener(void (*listener)()) { wakeListener = listener; }
    static void Wake() {
        if (wakeListener) wakeListener();
    }

  private:
    static inline eng::Ref<IInputManager> instance;
    static inline void (*wakeListener)() = nullptr;
};

}  // namespace game
