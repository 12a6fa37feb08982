#pragma once

#include <memory>

#include "game/scripting/EventManager.h"
#include "game/scripting/IGameObjectEvents.h"

namespace game {

// The named events of a scene object; each list is level data, copied with the object when
// it is cloned. A list is absent until used: reading its property creates it empty.
class GameObjectEvents : public IGameObjectEvents {
  public:
    EventManager& OnStart() { return Ensure(onStart); }
    EventManager& OnDestroy() { return Ensure(onDestroy); }
    EventManager& OnTouchEnter() override { return Ensure(onTouchEnter); }
    EventManager& OnTouchReleased() override { return Ensure(onTouchReleased); }
    EventManager& OnTouchExited() override { return Ensure(onTouchExited); }
    EventManager& OnAfterSplit() override { return Ensure(onAfterSplit); }
    EventManager& OnCollision() override { return Ensure(onCollision); }
    EventManager& OnCollisionEnd() override { return Ensure(onCollisionEnd); }
    EventManager& OnResize() override { return Ensure(onResize); }
    EventManager& OnTravelNodeReached() override { return Ensure(onTravelNodeReached); }
    EventManager& OnLastTravelNodeVisible() { return Ensure(onLastTravelNodeVisible); }
    EventManager& OnEnterAppleTVSliceMode() { return Ensure(onEnterApleTVSliceMode); }
    EventManager& OnExitAppleTVSliceMode() { return Ensure(onExitAppleTVSliceMode); }

    // Drops the commands of every list but the three touch lists, and those lists.
    void Dispose() override;
    void DisposeOfAllImportedCommands();
    // On the pieces of a cut object: every list but the touch lists keeps only the commands
    // marked to be duplicated in clones and splits.
    void CleanEventsBeforeSplit();
    void OnValidate();

    std::shared_ptr<EventManager> onStart;
    std::shared_ptr<EventManager> onDestroy;
    std::shared_ptr<EventManager> onTouchEnter;
    std::shared_ptr<EventManager> onTouchReleased;
    std::shared_ptr<EventManager> onTouchExited;
    std::shared_ptr<EventManager> onAfterSplit;
    std::shared_ptr<EventManager> onCollision;
    std::shared_ptr<EventManager> onCollisionEnd;
    std::shared_ptr<EventManager> onResize;
    std::shared_ptr<EventManager> onTravelNodeReached;
    std::shared_ptr<EventManager> onLastTravelNodeVisible;
    std::shared_ptr<EventManager> onEnterApleTVSliceMode;  // sic: the files' key has one "p"
    std::shared_ptr<EventManager> onExitAppleTVSliceMode;

  private:
    static EventManager& Ensure(std::shared_ptr<EventManager>& field);
    // The ten lists that Dispose, splits and imports touch (not the touch lists).
    template <class F>
    void ForEachNonTouchList(F&& f);
};

}  // namespace game
