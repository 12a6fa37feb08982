#pragma once

namespace game {

// The traveler's parameters, set by the level. Fields marked "stored" are kept with the
// level data for its authors; nothing in the game reads them.
struct TravelerEntityDef {
    bool endLevelOnLastNode = true;          // stored: the last node always ends the level
    float speed = 10.0f;                     // walking speed, world units per second
    float distanceToTriggerNextNode = 0.5f;  // stored
    float waitingTimeBeforeMoving = 0.25f;   // stored
    // Seconds the traveler lies knocked over before it starts to stand up.
    float waitingTimeBeforeStanding = 0.25f;
    bool alwaysResumeToDefaultAnimation = true;  // stored
    // The thinking reaction at the first node after a restart.
    bool shouldPlayThinkingAnimation = true;
    // The happy reaction when the way to the last node is clear.
    bool shouldPlayHappyAnimation = true;
};

}  // namespace game
