#pragma once

#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "game/common/ILevelNavigationManager.h"

namespace game {

// One handler on one of the live navigation's level notifications, taken off again by
// Unsubscribe or when this goes. It keeps a handle on the navigation it subscribed to, so
// nothing is touched once that navigation is gone. With no navigation in the run (a scene
// opened on its own), Subscribe does nothing.
class LevelNavSubscription {
  public:
    using Event = LevelNavEvent& (ILevelNavigationManager::*)();

    LevelNavSubscription() = default;
    LevelNavSubscription(const LevelNavSubscription&) = delete;
    LevelNavSubscription& operator=(const LevelNavSubscription&) = delete;
    ~LevelNavSubscription() { Unsubscribe(); }

    // `handler` runs on each notification of `event` (e.g. &ILevelNavigationManager::LevelStartEvent)
    // until unsubscribed; a handler already held is dropped first. A handler that calls its
    // owner should check a handle on it: notifications may come while the owner is being
    // destroyed.
    void Subscribe(Event event, std::function<void()> handler) {
        Unsubscribe();
        ILevelNavigationManager* live = ILevelNavigationManager::Instance();
        if (!live) return;
        navigation_ = live;
        event_ = event;
        id_ = (live->*event)().Subscribe(
            [run = std::move(handler)](ILevelNavigationManager&, LevelNavEventArgs&) { run(); });
    }
    void Unsubscribe() {
        if (ILevelNavigationManager* live = navigation_.get()) (live->*event_)().Unsubscribe(id_);
        navigation_.reset();
        event_ = nullptr;
        id_ = 0;
    }
    bool subscribed() const { return navigation_.get() != nullptr; }

  private:
    eng::Ref<ILevelNavigationManager> navigation_;
    Event event_ = nullptr;
    int id_ = 0;
};

}  // namespace game
