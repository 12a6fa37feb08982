#pragma once

namespace game {

// How often the current level has been restarted: -1 until a level scene starts, 0 on its
// first play, 1 after the first restart, ... The level's event component counts the starts
// and sets it back to -1 when another level is entered; the mammoth, which sits below the
// level scripts, reads it here (the first-attempt sound, the thinking reaction). Not saved.
class LevelRestartCounter {
  public:
    static inline int restartCount = -1;

    // The level is being played for the first time since it was entered.
    static bool IsFirstAttempt() { return restartCount == 0; }
    static bool WasRestarted() { return restartCount > 0; }
};

}  // namespace game
