// The runtime, in the order of its sections:
//   helpers                 the current runtime's slot, wait tolerances, the routine record
//   start-up and teardown   the current runtime, the scenes it starts with, the teardown order
//   clocks and the frame    virtual and real clocks, Step (the frame order), starts, fixed steps
//   creation and activity   adopting new objects, Awake/OnEnable, OnDisable, enabled changes
//   destruction             deferred and immediate destroys, freeing at a safe point
//   routines                starting, resuming, waits, stopping
//   invokes                 delayed and repeating calls by method name
//   application             pause and quit
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/ObjectAccess.h"

namespace eng {

// --- helpers ---

namespace {

// Returns a reference to a function-local static so that the constructor and destructor can assign
// through it. The slot holds null until a runtime is constructed; Current() turns that into an
// exception, while TryCurrent() hands the null back.
Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

// Waits count as over within a microsecond of their target: the virtual clock adds 1/60 s
// a frame, which is not exact in binary, and a one-second wait must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;
// Repeated subtraction leaves rounding error in the fixed-step accumulator. With this slack a
// value a hair under one step still counts as a whole step, and RunFixedSteps clamps the tiny
// negative remainder that can follow.
constexpr double kFixedEpsilon = 1e-9;

// Appends root first and then its descendants depth first, so a parent precedes its children.
// Activity and destroy callbacks follow this order. The pointers are raw: they stay usable only
// while garbage collection is held off or no callback has run since.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectSubtree(child->gameObject(), out);
}

}  // namespace

// The scheduler's record of one started routine. While its id is in routinesById_ the routine
// counts as running; the coroutine handle becomes null once the frame is destroyed, and the record
// itself is erased later, when no pass can be indexing the list. The record lives on the heap, so
// pointers to it survive growth of routines_.
struct Runtime::RoutineEntry {
    std::uint64_t id = 0;
    Routine::Handle coroutine;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // for stopping by owner once the Ref reads absent
    bool stopped = false;
    bool running = false;
    bool armed = false;
};

// --- start-up and teardown ---

Runtime::Runtime() {
    // Runtimes can nest: the one that was current is remembered here and put back by the
    // destructor.
    previous_ = CurrentRuntime();
    CurrentRuntime() = this;
    startedAt_ = std::chrono::steady_clock::now();
    lastFrameAt_ = startedAt_;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextSceneHandle_++));
    activeScene_ = scenes_.back().get();
}

Runtime::~Runtime() {
    Quit();
    // Raising the depth makes the CollectGarbage calls inside DestroyNow return at once, so memory
    // of objects destroyed early in the teardown stays valid while later callbacks run. It is
    // lowered again just before the one collection that frees them all.
    ++frameDepth_;
    // Subsystems learn of the teardown while every object is still alive (a subscriber that
    // throws is logged; the teardown goes on).
    for (std::size_t i = 0; i < subsystems_.size(); ++i) {
        ISubsystem* subsystem = subsystems_[i].get();
        Guarded([&] { subsystem->Shutdown(); });
    }
    // Teardown: every object gets its OnDisable/OnDestroy, scenes first, the persistent set last.
    for (auto& scene : scenes_) {
        for (GameObject* root : scene->GetRootGameObjects())
            DestroyNow(*root);
    }
    for (GameObject* root : persistent_->GetRootGameObjects())
        DestroyNow(*root);
    // A coroutine handle does not own its frame, so clearing the list alone would leak the frames
    // still suspended. They are destroyed here, while the scenes and subsystems still exist.
    for (auto& r : routines_) {
        if (r->coroutine) r->coroutine.destroy();
    }
    routines_.clear();
    --frameDepth_;
    CollectGarbage();
    cacheSubsystems_ = false;
    subsystemCache_.clear();
    subsystems_.clear();
    scenes_.clear();
    persistent_.reset();
    // If a newer runtime has become current in the meantime, it keeps the slot.
    if (CurrentRuntime() == this) CurrentRuntime() = previous_;
}

Runtime& Runtime::Current() {
    if (!CurrentRuntime()) throw std::logic_error("No engine runtime is running");
    return *CurrentRuntime();
}

Runtime* Runtime::TryCurrent() {
    return CurrentRuntime();
}

// The counter is shared by all runtimes in the process and is never reset, so a slot number handed
// out once is not handed out again.
std::size_t Runtime::NextSubsystemSlot() {
    static std::size_t next = 0;
    return next++;
}

// --- clocks and the frame ---

void Runtime::UseVirtualClock(double frameSeconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // lengths.
    if (!(frameSeconds > 0.0)) throw std::invalid_argument("frame length must be positive");
    virtualClock_ = true;
    virtualFrameSeconds_ = frameSeconds;
    // A run on the virtual clock is replayed and compared: its random draws must be too.
    Random::InitState(Random::HEADLESS_SEED);
}

void Runtime::UseRealClock() {
    virtualClock_ = false;
    // Restarts the measurement; otherwise the first real frame would take in all the time that
    // passed while the virtual clock was in use.
    lastFrameAt_ = std::chrono::steady_clock::now();
}

// On the virtual clock this is the sum of the frame lengths so far, so WaitForRealSeconds resumes
// on the same frame in every replay, however long the frames really take.
double Runtime::realtimeSinceStartup() const {
    if (virtualClock_) return clock_.unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

void Runtime::RunFrame() {
    if (virtualClock_) {
        Step(virtualFrameSeconds_);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - lastFrameAt_).count();
    lastFrameAt_ = now;
    // Since lastFrameAt_ has already moved to now, time above the cap is dropped and not carried
    // into the next frame.
    Step(std::min(dt, MAX_DELTA_TIME));
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrame();
}

template <class F>
void Runtime::ForEachSubsystem(F&& call) {
    for (std::size_t i = 0; i < subsystems_.size(); ++i) {
        ISubsystem* s = subsystems_[i].get();
        Guarded([&] { call(*s); });
    }
}

template <class F>
void Runtime::ForEachWithCallback(std::uint8_t callback, F&& call) {
    // The list only changes size at the starts and when garbage is collected, never during
    // a pass; objects destroyed during it leave null slots. Components added during the pass
    // are not started: they are skipped.
    // A slot's members only change at the starts; a component destroyed during the pass
    // leaves a null member. The slot is looked up again after each call, which then holds
    // even if a call ran a frame of its own.
    const std::size_t bit = callback == Component::FIXED_UPDATE ? 0 : callback == Component::UPDATE ? 1 : 2;
    // slotsWithCallback_ counts the listed slots that want each callback, so a pass nobody needs
    // costs a single test.
    if (slotsWithCallback_[bit] == 0) return;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        if (!(updateList_[i].callbacks & callback)) continue;
        GameObject* go = updateList_[i].object;
        if (!go || !go->activeInHierarchy_) continue;
        for (std::size_t j = 0; j < updateList_[i].members.size(); ++j) {
            // Copied, because the call below may null the member in the slot by destroying its
            // component. Disabled components stay listed and are filtered here, so switching
            // enabled on or off needs no change to the list.
            const UpdateMember member = updateList_[i].members[j];
            Component* c = member.component;
            if (!c || !(member.callbacks & callback) || !c->started_ || c->destroying_ || !c->enabledSelf())
                continue;
            Guarded([&] { call(*c); });
            // The call may have destroyed or deactivated the object, or shifted the list by
            // running another frame. In these cases the object's remaining components are skipped.
            if (i >= updateList_.size() || updateList_[i].object != go || !go->activeInHierarchy_) break;
        }
    }
}

template <class F>
void Runtime::ForEachStarted(F&& call) {
    // Objects created during the pass are appended and not started: they are skipped.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i];
        if (!go || !go->activeInHierarchy_) continue;
        // Index 0 is left out because it holds the Transform, which is never started. The size is
        // read again on each round, as a callback may add components.
        for (std::size_t j = 1; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (!c || !c->started_ || c->destroying_ || !c->enabledSelf()) continue;
            Guarded([&] { call(*c); });
            if (objects_[i] != go || !go->activeInHierarchy_) break;
        }
    }
}

// Runs one whole frame. The clocks move first, so everything below sees the new time, and
// frameDepth_ stays raised until the end so that nothing destroyed during the frame is freed under
// a caller. The order of the calls is the contract scripts rely on: starts before fixed steps,
// fixed steps before Update, routines after Update and before LateUpdate.
void Runtime::Step(double unscaledSeconds) {
    ++frameDepth_;
    Clock& c = clock_;
    c.frameCount += 1;
    c.unscaledDeltaTime = unscaledSeconds;
    // Only the scaled pair slows down: a frame of 0.02 s at timeScale 0.5 adds 0.02 to
    // unscaledTime and 0.01 to time. At timeScale 0, time stands still, and with it invokes,
    // delayed destroys and WaitForSeconds.
    c.deltaTime = unscaledSeconds * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.time += c.deltaTime;

    ForEachSubsystem([](ISubsystem& s) { s.PollEvents(); });        // 1
    RunStarts();                                                    // 2
    RunFixedSteps();                                                // 3
    ForEachSubsystem([](ISubsystem& s) { s.PointerCallbacks(); });  // 4
    // Placed right before the Update pass, which reads the callback bits as it goes, so a
    // component whose Update is resumed here is updated in this same frame.
    for (std::size_t i = 0; i < updateWakeChecks_.size(); ++i)
        Guarded([&] { updateWakeChecks_[i](); });
    ForEachWithCallback(Component::UPDATE, [](Component& comp) { comp.Update(); });  // 5
    RunInvokes();                                                                    // 6
    RunRoutines(false);
    ForEachSubsystem([](ISubsystem& s) { s.Animate(); });                                     // 7
    ForEachWithCallback(Component::LATE_UPDATE, [](Component& comp) { comp.LateUpdate(); });  // 8
    ForEachSubsystem([](ISubsystem& s) { s.Render(); });                                      // 9
    // The second routine pass serves only WaitForEndOfFrame; the first one skips those waits.
    RunRoutines(true);                                                                        // 10
    // Destroys requested without a delay earlier in the frame take effect here, so their objects
    // still take part in LateUpdate and rendering.
    RunPendingDestroys();
    ForEachSubsystem([](ISubsystem& s) { s.FinishSceneLoads(); });
    ForEachSubsystem([](ISubsystem& s) { s.EndOfFrame(); });
    // Must come before CollectGarbage, which does nothing while the depth is above zero. A frame
    // run from inside another one therefore leaves the freeing to the outer frame.
    --frameDepth_;
    CollectGarbage();
}

namespace {

// The bucket of `order`, made when missing; buckets stay in ascending order.
template <class Queue>
std::size_t BucketFor(Queue& queue, int order) {
    // With buckets -100 and 0, order 50 walks to index 2 and is appended, order -10 stops at index
    // 1 and is inserted between them, and order 0 finds its existing bucket.
    std::size_t b = 0;
    // Few distinct orders exist (most components use 0): a linear walk finds the bucket.
    while (b < queue.size() && queue[b].order < order)
        ++b;
    if (b == queue.size() || queue[b].order != order)
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(b), {order, {}});
    return b;
}

}  // namespace

// Fixes the component's place in the start order: the order value is read once here, and the
// sequence number breaks ties by queueing time. Numbers only grow, so appending keeps a bucket
// sorted. The Ref lets an entry outlive its component; RunStarts skips it when it reads absent.
void Runtime::QueueStart(Component& comp) {
    comp.startOrder_ = comp.StartOrder();
    comp.startSeq_ = nextStartSeq_++;
    comp.startParked_ = false;
    startQueue_[BucketFor(startQueue_, comp.startOrder_)].entries.push_back(
        {comp.startSeq_, Ref<Component>(&comp)});
}

// Puts a component that RunStarts parked back at the place its original order and sequence number
// give it. If the pass under way has not reached that place, the component still starts in this
// pass; otherwise it goes to startQueue_ for the next one.
void Runtime::RequeueStart(Component& comp) {
    comp.startParked_ = false;
    const auto bySeq = [](std::uint64_t seq, const StartEntry& e) { return seq < e.seq; };
    if (StartQueue* q = startsInProgress_) {
        // Still ahead of the pass under way: it starts in this pass, as it would have had it
        // stayed in the queue.
        std::size_t b = 0;
        while (b < q->size() && (*q)[b].order < comp.startOrder_)
            ++b;
        // The place is ahead if its bucket comes after the current one, or is the current one. Any
        // new bucket therefore goes in behind startBucket_ and leaves that index pointing at the
        // same bucket.
        const bool bucketAhead =
            b > startBucket_ || (b == startBucket_ && b < q->size() && (*q)[b].order == comp.startOrder_);
        if (bucketAhead) {
            if (b == q->size() || (*q)[b].order != comp.startOrder_)
                q->insert(q->begin() + static_cast<std::ptrdiff_t>(b), {comp.startOrder_, {}});
            auto& entries = (*q)[b].entries;
            const auto at = std::upper_bound(entries.begin(), entries.end(), comp.startSeq_, bySeq);
            // Within the current bucket the entry must land behind the cursor's own position. With
            // startEntry_ at 2, position 3 is still to come and is used; inserting at 2 or before
            // would shift the current entry along, and the pass would never reach the new one.
            if (b > startBucket_ || at - entries.begin() > static_cast<std::ptrdiff_t>(startEntry_)) {
                entries.insert(at, {comp.startSeq_, Ref<Component>(&comp)});
                return;
            }
        }
    }
    auto& entries = startQueue_[BucketFor(startQueue_, comp.startOrder_)].entries;
    entries.insert(std::upper_bound(entries.begin(), entries.end(), comp.startSeq_, bySeq),
                   {comp.startSeq_, Ref<Component>(&comp)});
}

// Starts what was queued before this pass. The queue is swapped out first, so components created
// by a Start call wait for the next frame. MergeUpdateList runs at the end, ahead of the fixed
// steps and Update of the same frame, so a component gets its first updates in the frame it
// starts.
void Runtime::RunStarts() {
    if (startQueue_.empty()) return;
    StartQueue queue;
    queue.swap(startQueue_);
    StartQueue* outer = startsInProgress_;
    startsInProgress_ = &queue;
    for (startBucket_ = 0; startBucket_ < queue.size(); ++startBucket_) {
        for (startEntry_ = 0; startEntry_ < queue[startBucket_].entries.size(); ++startEntry_) {
            // Looked up by index each time, because a Start call can wake a parked component, and
            // RequeueStart then inserts into these very vectors.
            Component* comp = queue[startBucket_].entries[startEntry_].component.get();
            if (!comp || comp->started_ || comp->destroying_) continue;
            if (!comp->awoken_ || !comp->isActiveAndEnabled()) {
                // The entry is dropped from the queue and only the flag remembers it. Wake and
                // OnEnabledChanged look at the flag and call RequeueStart, so components that stay
                // inactive cost nothing per frame.
                comp->startParked_ = true;
                continue;
            }
            comp->started_ = true;  // updates run even when Start throws
            JoinUpdateList(*comp);
            Guarded([&] { comp->Start(); });
        }
    }
    startsInProgress_ = outer;
    // Components queued during the pass wait in startQueue_ for the next frame.
    MergeUpdateList();
}

// Registers a just-started component for the frame passes without touching the list itself. An
// object already listed is noted for a rebuild of its slot. One that is Out is noted once as
// Joining, and further components of it need nothing more, since its slot is built from all its
// started components in MergeUpdateList.
void Runtime::JoinUpdateList(Component& comp) {
    comp.frameCallbacks_ = Component::FrameCallbacksOf(comp.classId());
    if (!comp.frameCallbacks_) return;
    GameObject& go = comp.gameObject();
    go.frameCallbacks_ |= comp.frameCallbacks_;
    if (go.updateListState_ == GameObject::UpdateListState::In) {
        refreshUpdateList_.push_back(&go);
        return;
    }
    if (go.updateListState_ != GameObject::UpdateListState::Out) return;
    go.updateListState_ = GameObject::UpdateListState::Joining;
    joiningUpdateList_.push_back(&go);
}

// Counts slots, not components. Callers take the old bits off before changing slot.callbacks and
// add the new ones afterwards; a missed half would make ForEachWithCallback skip a pass or run it
// for nothing. The order of bits must match the indices chosen there: fixed 0, update 1, late 2.
void Runtime::CountSlotCallbacks(std::uint8_t callbacks, bool add) {
    const std::uint8_t bits[3] = {Component::FIXED_UPDATE, Component::UPDATE, Component::LATE_UPDATE};
    for (std::size_t b = 0; b < 3; ++b) {
        if (!(callbacks & bits[b])) continue;
        if (add) {
            ++slotsWithCallback_[b];
        } else {
            --slotsWithCallback_[b];
        }
    }
}

void Runtime::RebuildUpdateSlot(UpdateSlot& slot) {
    // The order of the object's components, Transform (never started) aside.
    GameObject& go = *slot.object;
    CountSlotCallbacks(slot.callbacks, false);
    slot.members.clear();
    slot.callbacks = 0;
    for (std::size_t j = 1; j < go.components_.size(); ++j) {
        Component* c = go.components_[j].get();
        if (!c || !c->started_ || c->destroying_ || !c->frameCallbacks_) continue;
        const std::uint8_t callbacks = ListedCallbacks(*c);
        slot.members.push_back({c, callbacks});
        slot.callbacks |= callbacks;
    }
    CountSlotCallbacks(slot.callbacks, true);
}

// Suspension masks out UPDATE alone: a component with UPDATE and LATE_UPDATE keeps getting
// LateUpdate while suspended.
std::uint8_t Runtime::ListedCallbacks(const Component& comp) {
    return comp.updateSuspended_ ? static_cast<std::uint8_t>(comp.frameCallbacks_ & ~Component::UPDATE)
                                 : comp.frameCallbacks_;
}

// Brings a listed slot in line after a component's suspended flag changes, in place and without a
// rebuild, so it may happen during a pass. The slot's bits are gathered anew from all its members,
// because another component of the same object may still want Update when this one no longer does.
void Runtime::OnUpdateSuspended(Component& comp) {
    // Not listed yet (or no longer): the slot is built from the flag when it is.
    GameObject& go = comp.gameObject();
    if (go.updateListState_ != GameObject::UpdateListState::In || go.updateIndex_ >= updateList_.size())
        return;
    UpdateSlot& slot = updateList_[go.updateIndex_];
    if (slot.object != &go) return;  // another runtime's object
    std::uint8_t callbacks = 0;
    bool listed = false;
    for (UpdateMember& member : slot.members) {
        if (member.component == &comp) {
            member.callbacks = ListedCallbacks(comp);
            listed = true;
        }
        if (member.component) callbacks |= member.callbacks;
    }
    if (!listed) return;
    // A pass under way reads the slot's and the member's bits as it reaches them.
    CountSlotCallbacks(slot.callbacks, false);
    slot.callbacks = callbacks;
    CountSlotCallbacks(slot.callbacks, true);
}

void Runtime::AddUpdateWakeCheck(void (*check)()) {
    // Registering the same function again has no effect, so callers need not track whether they
    // did it before.
    if (std::find(updateWakeChecks_.begin(), updateWakeChecks_.end(), check) == updateWakeChecks_.end())
        updateWakeChecks_.push_back(check);
}

// Groups are told apart by address alone; the pointer is compared and never followed. A component
// added twice is held twice.
void Runtime::AddToWakeGroup(const void* group, Component& component) {
    for (auto& [key, members] : wakeGroups_) {
        if (key == group) {
            members.emplace_back(&component);
            return;
        }
    }
    wakeGroups_.emplace_back(group, std::vector<Ref<Component>>{Ref<Component>(&component)});
}

bool Runtime::WakeGroupEmpty(const void* group) const {
    for (const auto& entry : wakeGroups_) {
        // Members destroyed since they were added still count, as their entries stay until
        // ResumeWakeGroup takes the whole group out.
        if (entry.first == group) return entry.second.empty();
    }
    return true;
}

void Runtime::ResumeWakeGroup(const void* group) {
    for (auto& entry : wakeGroups_) {
        if (entry.first != group) continue;
        std::vector<Ref<Component>> members;
        // Taking the members out first leaves the group empty, so a component that adds itself
        // again while being resumed waits for the next wake and does not disturb this loop.
        // Returning right after the loop matters too: a resumed component may have added a group
        // and moved wakeGroups_.
        members.swap(entry.second);
        for (const Ref<Component>& ref : members) {
            if (Component* c = ref.get()) c->ResumeUpdate();
        }
        return;
    }
}

// Applies what JoinUpdateList collected: first rebuilds slots of listed objects that gained
// components, then adds the new objects. The list stays sorted by runtimeIndex_, that is, by
// creation, and each object's updateIndex_ must match its slot's position, since the other methods
// reach the slot through it.
void Runtime::MergeUpdateList() {
    if (!refreshUpdateList_.empty()) {
        std::vector<GameObject*> refresh;
        refresh.swap(refreshUpdateList_);
        // Objects destroyed since have left the list (see LeaveUpdateList).
        for (GameObject* go : refresh) {
            if (go->updateListState_ == GameObject::UpdateListState::In)
                RebuildUpdateSlot(updateList_[go->updateIndex_]);
        }
    }
    if (joiningUpdateList_.empty()) return;
    std::vector<GameObject*> joining;
    joining.swap(joiningUpdateList_);
    // Objects destroyed since they asked to join have left already (see LeaveUpdateList).
    joining.erase(std::remove_if(joining.begin(), joining.end(),
                                 [](const GameObject* go) {
                                     return go->updateListState_ != GameObject::UpdateListState::Joining;
                                 }),
                  joining.end());
    if (joining.empty()) return;
    const auto byCreation = [](const GameObject* a, const GameObject* b) {
        return a->runtimeIndex_ < b->runtimeIndex_;
    };
    std::sort(joining.begin(), joining.end(), byCreation);
    std::vector<UpdateSlot> fresh(joining.size());
    for (std::size_t k = 0; k < joining.size(); ++k) {
        fresh[k].object = joining[k];
        RebuildUpdateSlot(fresh[k]);
    }
    // New objects come after every listed one: the usual case is an append.
    const bool append =
        updateList_.empty() || (updateList_.back().object &&
                                updateList_.back().object->runtimeIndex_ < joining.front()->runtimeIndex_);
    std::size_t renumberFrom = updateList_.size();
    if (append) {
        updateList_.insert(updateList_.end(), std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
    } else {
        // The merge compares through the object pointers, so slots emptied by destroyed objects
        // have to go first.
        CompactUpdateList();
        std::vector<UpdateSlot> merged;
        merged.reserve(updateList_.size() + fresh.size());
        std::merge(std::make_move_iterator(updateList_.begin()), std::make_move_iterator(updateList_.end()),
                   std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
                   std::back_inserter(merged),
                   [&](const UpdateSlot& a, const UpdateSlot& b) { return byCreation(a.object, b.object); });
        updateList_.swap(merged);
        // A merge can move any slot. With objects 3 and 8 listed and 5 joining, the result is 3,
        // 5, 8 and the slot of 8 moves from index 1 to 2, so all positions are written again.
        renumberFrom = 0;
    }
    for (std::size_t i = renumberFrom; i < updateList_.size(); ++i) {
        if (GameObject* go = updateList_[i].object) {
            go->updateIndex_ = i;
            go->updateListState_ = GameObject::UpdateListState::In;
        }
    }
}

// Empties the slot but keeps its place, so indices held by a running pass stay right;
// CompactUpdateList closes the hole later. An object still Joining has no slot yet: the change to
// Out is enough for MergeUpdateList to drop it.
void Runtime::LeaveUpdateList(GameObject& go) {
    if (go.updateListState_ == GameObject::UpdateListState::In) {
        // The members stay until the slot goes: a pass may be walking them.
        UpdateSlot& slot = updateList_[go.updateIndex_];
        CountSlotCallbacks(slot.callbacks, false);
        slot.object = nullptr;
        slot.callbacks = 0;
        ++updateHoles_;
    }
    go.updateListState_ = GameObject::UpdateListState::Out;
}

// Closes the holes by sliding live slots down in their existing order and updating their indices.
// The order has to survive, because the append test and the merge depend on it.
void Runtime::CompactUpdateList() {
    if (updateHoles_ == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        if (GameObject* go = updateList_[i].object) {
            go->updateIndex_ = out;
            if (out != i) updateList_[out] = std::move(updateList_[i]);
            ++out;
        }
    }
    updateList_.resize(out);
    updateHoles_ = 0;
}

// Turns the frame's scaled time into whole fixed steps and keeps the rest for later frames. If the
// step were 0.02 s, 0.05 s in the accumulator would run two steps and keep about 0.01. A short
// frame may run none.
void Runtime::RunFixedSteps() {
    Clock& c = clock_;
    const double fixed = FIXED_DELTA_TIME;
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    while (c.fixedAccumulator + kFixedEpsilon >= fixed && steps < MAX_FIXED_STEPS_PER_FRAME) {
        c.inFixedStep = true;
        ForEachWithCallback(Component::FIXED_UPDATE, [](Component& comp) { comp.FixedUpdate(); });
        ForEachSubsystem([fixed](ISubsystem& s) { s.FixedStep(static_cast<float>(fixed)); });
        ForEachSubsystem([](ISubsystem& s) { s.DispatchContacts(); });
        c.inFixedStep = false;
        c.fixedAccumulator -= fixed;
        ++steps;
    }
    // A long frame drops the steps it cannot catch up with rather than spiralling.
    if (c.fixedAccumulator >= fixed) c.fixedAccumulator = std::fmod(c.fixedAccumulator, fixed);
    if (c.fixedAccumulator < 0.0) c.fixedAccumulator = 0.0;
}

// --- creation and activity ---

void Runtime::Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> objects) {
    // Refs rather than pointers, because an Awake in this batch may destroy an object whose turn
    // has not come.
    std::vector<Ref<GameObject>> adopted;
    adopted.reserve(objects.size());
    for (auto& owned : objects) {
        GameObject* go = owned.get();
        go->scene_ = &scene;
        go->registered_ = true;
        // The index is the object's position in objects_ and at the same time its creation rank,
        // which the update list sorts by.
        go->runtimeIndex_ = objects_.size();
        objects_.push_back(go);
        for (auto& comp : go->components_) {
            if (comp && comp.get() != go->transform_) QueueStart(*comp);
        }
        adopted.emplace_back(go);
        ObjectAccess::Own(scene, std::move(owned));
    }
    for (Ref<GameObject>& ref : adopted) {
        GameObject* go = ref.get();
        // Starting at the parentless objects is enough: the recomputation carries activity down to
        // their children. It is complete before the first Awake, so callbacks see final flags for
        // the whole batch.
        if (go && !go->transform().parent()) {
            go->RecomputeActive(true);
        }
    }
    // Every Awake (and OnEnable) of the batch, in creation order, before anything else runs.
    ++dispatchDepth_;
    for (Ref<GameObject>& ref : adopted) {
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_) Wake(*go);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && frameDepth_ == 0) CollectGarbage();
}

// Delivers what an object is owed on becoming active: parked starts go back in the queue, then
// Awake for components that never had it, then OnEnable for enabled ones. Flags are set before the
// callbacks, so one that re-enters through an activity change, or throws, is not repeated.
void Runtime::Wake(GameObject& go) {
    for (auto& slot : go.components_) {
        if (slot && slot->startParked_ && !slot->started_) RequeueStart(*slot);
    }
    Ref<GameObject> alive(&go);
    for (std::size_t j = 0; j < go.components_.size(); ++j) {
        Component* c = go.components_[j].get();
        if (!c || c->destroying_) continue;
        Ref<Component> comp(c);
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded([&] { c->Awake(); });
        }
        if (!alive || !comp || !go.activeInHierarchy_) return;
        if (!c->enabledNotified_ && c->enabledSelf()) {
            c->enabledNotified_ = true;
            Guarded([&] { c->OnEnable(); });
        }
        if (!alive || !go.activeInHierarchy_) return;
    }
}

// The counterpart of Wake. Routines stop for all components, enabled or not, and before OnDisable
// runs. OnDisable goes only to components that had OnEnable, which keeps the two paired; awoken_
// stays set, so Awake is not repeated on reactivation.
void Runtime::Disable(GameObject& go) {
    for (std::size_t j = 0; j < go.components_.size(); ++j) {
        Component* c = go.components_[j].get();
        if (!c) continue;
        StopRoutinesOf(*c);
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            Guarded([&] { c->OnDisable(); });
        }
    }
}

void Runtime::OnComponentAttached(Component& comp) {
    GameObject& go = comp.gameObject();
    QueueStart(comp);
    // On an inactive object only the start is queued; Awake and OnEnable come from Wake when the
    // object is activated.
    if (!go.activeInHierarchy_) return;
    Ref<Component> alive(&comp);
    ++dispatchDepth_;
    comp.awoken_ = true;
    Guarded([&] { comp.Awake(); });
    if (alive && go.activeInHierarchy_ && comp.enabledSelf() && !comp.enabledNotified_) {
        comp.enabledNotified_ = true;
        Guarded([&] { comp.OnEnable(); });
    }
    --dispatchDepth_;
}

void Runtime::OnActiveChanged(GameObject& root) {
    // Flags first, for the whole subtree, then the callbacks in hierarchy order.
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<bool> was(subtree.size());
    for (std::size_t i = 0; i < subtree.size(); ++i)
        was[i] = subtree[i]->activeInHierarchy_;
    const Transform* parent = root.transform().parent();
    // A root without a parent counts as having an active one, so its own setting decides.
    root.RecomputeActive(parent ? parent->gameObject().activeInHierarchy() : true);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    ++dispatchDepth_;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        GameObject* go = refs[i].get();
        // Only objects whose effective state flipped get callbacks. A child switched off by itself
        // under a root being activated was inactive and still is, so it is passed over. A callback
        // that flips an object back is caught here as well.
        if (!go || go->destroying_ || was[i] == go->activeInHierarchy_) continue;
        if (go->activeInHierarchy_) {
            Wake(*go);
        } else {
            Disable(*go);
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && frameDepth_ == 0) CollectGarbage();
}

void Runtime::OnEnabledChanged(Component& comp) {
    if (comp.startParked_ && !comp.started_ && comp.enabledSelf()) RequeueStart(comp);
    // Before Awake, or on an inactive object, no callback is due yet: Wake looks at the enabled
    // state when the object becomes active.
    if (!comp.awoken_ || comp.destroying_ || !comp.gameObject().activeInHierarchy_) return;
    ++dispatchDepth_;
    if (comp.enabledSelf() && !comp.enabledNotified_) {
        comp.enabledNotified_ = true;
        Guarded([&] { comp.OnEnable(); });
    } else if (!comp.enabledSelf() && comp.enabledNotified_) {
        comp.enabledNotified_ = false;
        Guarded([&] { comp.OnDisable(); });
    }
    --dispatchDepth_;
}

// --- destruction ---

void Runtime::DestroyLater(Object& object, double seconds) {
    // The due time is on the scaled clock and a negative delay counts as zero. A delay of 0.5
    // asked for at time 2.0 is due at 2.5.
    pendingDestroys_.push_back({Ref<Object>(&object), clock_.time + std::max(0.0, seconds)});
}

void Runtime::RunPendingDestroys() {
    // Destroys requested by OnDestroy callbacks during this pass join it.
    std::vector<PendingDestroy> later;
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        // Copied, because DestroyNow runs callbacks that may append to pendingDestroys_ and move
        // its storage.
        PendingDestroy entry = pendingDestroys_[i];
        Object* target = entry.target.get();
        if (!target) continue;
        if (entry.due > clock_.time + kTimeEpsilon) {
            later.push_back(std::move(entry));
            continue;
        }
        DestroyNow(*target);
    }
    // By now the loop has dealt with all entries, including those added during the pass, so only
    // the ones not yet due are kept.
    pendingDestroys_.swap(later);
}

void Runtime::DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    ++dispatchDepth_;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObject(*go);
    } else if (auto* comp = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*comp);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && frameDepth_ == 0) CollectGarbage();
}

// Destroys a whole subtree in stages: mark it, send OnDisable throughout, send OnDestroy
// throughout, then unlink and retire it. Marking comes first so that a callback destroying part of
// the same subtree returns at once. Memory is kept in deadObjects_ until CollectGarbage, so the
// raw pointers here hold through the callbacks.
void Runtime::DestroyObject(GameObject& root) {
    if (root.destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree)
        go->destroying_ = true;
    for (GameObject* go : subtree) {
        if (go->activeInHierarchy_) Disable(*go);
    }
    for (GameObject* go : subtree) {
        for (auto& slot : go->components_) {
            Component* c = slot.get();
            if (!c) continue;
            c->destroying_ = true;
            StopRoutinesOf(*c);
            // Has to come before MarkDestroyed, because CancelInvokes finds entries by a Ref that
            // still resolves to the component.
            CancelInvokes(*c, {}, true);
            if (c->awoken_) Guarded([&] { c->OnDestroy(); });
        }
    }
    // OnDestroy may have added children or components; they go too.
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    root.transform().Unlink();
    for (GameObject* go : all) {
        go->destroying_ = true;
        for (auto& slot : go->components_) {
            if (!slot) continue;
            slot->destroying_ = true;
            StopRoutinesOf(*slot);
            slot->MarkDestroyed();
        }
        go->MarkDestroyed();
        if (go->registered_) {
            // The place is nulled and not erased, so loops indexing objects_ and the other
            // objects' indices stay right until CompactObjects runs.
            objects_[go->runtimeIndex_] = nullptr;
            ++objectHoles_;
            go->registered_ = false;
        }
        LeaveUpdateList(*go);
    }
    for (GameObject* go : all) {
        if (go->scene_) {
            deadObjects_.push_back(ObjectAccess::Release(*go->scene_, *go));
        }
    }
}

void Runtime::DestroyComponent(Component& comp) {
    if (comp.destroying_) return;
    if (dynamic_cast<Transform*>(&comp)) {
        Log::Error("Destroying the Transform of '" + comp.gameObject().name +
                   "' is not permitted; destroy the object instead");
        return;
    }
    comp.destroying_ = true;
    StopRoutinesOf(comp);
    CancelInvokes(comp, {}, true);
    if (comp.enabledNotified_) {
        comp.enabledNotified_ = false;
        Guarded([&] { comp.OnDisable(); });
    }
    if (comp.awoken_) Guarded([&] { comp.OnDestroy(); });
    comp.MarkDestroyed();
    GameObject& go = comp.gameObject();
    if (go.updateListState_ == GameObject::UpdateListState::In) {
        for (UpdateMember& member : updateList_[go.updateIndex_].members) {
            // The emptied member keeps its position for a pass that may be walking the slot. The
            // slot's callback bits stay as they were, in step with what CountSlotCallbacks has
            // counted.
            if (member.component == &comp) member = {};
        }
    }
    for (auto& slot : go.components_) {
        if (slot.get() == &comp) {
            // Moving the pointer out leaves a null in components_, which is why loops over it test
            // for null. CollectGarbage removes it once no callback is on the stack.
            deadComponents_.push_back(std::move(slot));
            go.ComponentsChanged();
            go.hasHoles_ = true;
            withHoles_.emplace_back(&go);
            break;
        }
    }
}

void Runtime::CollectGarbage() {
    // Nothing is freed while a callback may still be on the stack.
    if (dispatchDepth_ > 0 || frameDepth_ > 0) return;
    // Destructors may retire more objects, so the lists are emptied into locals and checked again.
    // Components go before objects: one taken off an object in the same batch is freed while that
    // object still exists.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
        components.clear();
        objects.clear();
    }
    for (Ref<GameObject>& ref : withHoles_) {
        if (GameObject* go = ref.get(); go && go->hasHoles_) {
            auto& v = go->components_;
            v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
            go->hasHoles_ = false;
        }
    }
    withHoles_.clear();
    if (!routines_.empty()) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const auto& r) { return !r->coroutine && !r->running; }),
                        routines_.end());
    }
    if (objectHoles_ > 0) CompactObjects();
    CompactUpdateList();
}

// Live objects keep their relative order, so comparing runtimeIndex_ still tells which was created
// first.
void Runtime::CompactObjects() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (GameObject* go = objects_[i]) {
            go->runtimeIndex_ = out;
            objects_[out++] = go;
        }
    }
    objects_.resize(out);
    objectHoles_ = 0;
}

// --- routines ---

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.IsAlive() || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + owner.gameObject().name +
                   "' is inactive");
        // The routine parameter still owns the coroutine frame here and destroys it on return.
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->coroutine = routine.Release();
    entry->owner = Ref<Component>(&owner);
    entry->ownerKey = &owner;
    const RoutineHandle handle(entry->id);
    routinesById_[entry->id] = entry.get();
    routines_.push_back(std::move(entry));
    // Runs at once up to its first wait.
    ResumeRoutine(routines_.size() - 1);
    // The routine may have finished already if it never waited; its handle then reads as not
    // running.
    return handle;
}

// Runs a routine to its next wait or its end. The running flag keeps StopRoutine from destroying a
// frame that is executing, and the raised depth keeps objects and records from being freed
// meanwhile. A routine that ended, threw or stopped itself is destroyed here; any other has its
// wait armed.
void Runtime::ResumeRoutine(std::size_t index) {
    RoutineEntry* e = routines_[index].get();
    e->running = true;
    e->armed = false;
    ++dispatchDepth_;
    e->coroutine.resume();
    --dispatchDepth_;
    e->running = false;
    auto& promise = e->coroutine.promise();
    // The promise stored the exception when it left the body. It is logged and ends this routine
    // alone, without reaching the caller.
    if (promise.exception) {
        LogException(promise.exception, "routine");
        promise.exception = nullptr;
        e->stopped = true;
    }
    if (e->coroutine.done()) e->stopped = true;
    if (e->stopped) {
        e->coroutine.destroy();
        e->coroutine = {};
        routinesById_.erase(e->id);
        return;
    }
    ArmWait(*e);
}

// Completes the wait the coroutine left in its promise by adding the frame and clock values it is
// measured from. Until this is done armed is false, and RunRoutines passes the routine over.
void Runtime::ArmWait(RoutineEntry& e) {
    RoutineWait& w = e.coroutine.promise().wait;
    w.frame = clock_.frameCount;
    if (w.kind == RoutineWait::Kind::Seconds) w.until = clock_.time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until = realtimeSinceStartup() + w.seconds;
    if (w.kind == RoutineWait::Kind::Routine && w.nested) {
        // A routine awaited directly runs on the same component.
        Routine nested(Routine::Handle::from_address(w.nested.address()));
        w.nested = {};
        Component* owner = e.owner.get();
        const std::uint64_t myId = e.id;
        RoutineHandle h = owner ? StartRoutine(*owner, std::move(nested)) : RoutineHandle{};
        // The vector may have grown: find this entry again.
        auto it = routinesById_.find(myId);
        // The nested routine has already run to its first wait and may have stopped this one,
        // destroying its coroutine and promise. The lookup then finds nothing and the write is
        // left out. A refused start gives an empty handle.
        if (it != routinesById_.end()) it->second->coroutine.promise().wait.routineId = h.id();
    }
    e.armed = true;
}

bool Runtime::WaitOver(RoutineEntry& e, bool endOfFrame) const {
    const RoutineWait& w = e.coroutine.promise().wait;
    using K = RoutineWait::Kind;
    // An end-of-frame wait may end in the frame it began in. One begun during this pass waits for
    // the next frame, because the pass visits a routine once.
    if (endOfFrame) return w.kind == K::EndOfFrame && w.frame <= clock_.frameCount;
    if (w.kind == K::EndOfFrame) return false;
    // A wait begun in frame 10 is first considered in frame 11, even for zero seconds or a
    // condition that already holds.
    if (w.frame >= clock_.frameCount) return false;  // never in the frame the wait began
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
            return true;
        case K::Seconds:
            return clock_.time + kTimeEpsilon >= w.until;
        case K::RealSeconds:
            return realtimeSinceStartup() + kTimeEpsilon >= w.until;
        case K::Routine:
            // Ended and stopped routines leave the map at once, so an id that is absent means
            // there is nothing left to wait for.
            return !routinesById_.contains(w.routineId);
        case K::Until:
            return !w.condition || w.condition();
        case K::EndOfFrame:
            return false;
    }
    return true;
}

void Runtime::RunRoutines(bool endOfFrame) {
    // In start order; routines started during the pass wait for the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        // Skips finished records, routines whose wait is not set up yet, and a routine that is
        // itself running the frame this pass belongs to.
        if (!e->coroutine || e->running || !e->armed) continue;
        if (e->stopped || !e->owner) {
            e->coroutine.destroy();
            e->coroutine = {};
            routinesById_.erase(e->id);
            continue;
        }
        bool over = false;
        try {
            over = WaitOver(*e, endOfFrame);
        } catch (...) {
            // A failing wait condition would fail every frame: it ends its routine.
            LogCurrentException("routine wait condition");
            StopRoutine(RoutineHandle(e->id));
            continue;
        }
        if (over) ResumeRoutine(i);
    }
    // Erasing moves the records after it, so this happens only in the outermost frame with no
    // callback under way; a nested pass would shift indices the outer one is using.
    if (frameDepth_ == 1 && dispatchDepth_ == 0) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const auto& r) { return !r->coroutine && !r->running; }),
                        routines_.end());
    }
}

void Runtime::StopRoutine(RoutineHandle handle) {
    auto it = routinesById_.find(handle.id());
    if (it == routinesById_.end()) return;
    RoutineEntry* e = it->second;
    e->stopped = true;
    // Erased before the frame is destroyed, so IsRoutineRunning and waiting routines see the stop
    // immediately, even when the routine is still executing.
    routinesById_.erase(it);
    // A routine stopping itself is destroyed once it has suspended (see ResumeRoutine).
    if (!e->running && e->coroutine) {
        e->coroutine.destroy();
        e->coroutine = {};
    }
}

void Runtime::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_) {
        if (r->ownerKey == &owner && r->coroutine && !r->stopped) StopRoutine(RoutineHandle(r->id));
    }
}

bool Runtime::IsRoutineRunning(RoutineHandle handle) const {
    return routinesById_.contains(handle.id());
}

// --- invokes ---

void Runtime::Invoke(Component& owner, std::string_view method, double seconds, double repeatRate) {
    // The name is checked when the call is requested, so a misspelt method is reported there and
    // not when the delay runs out.
    const TypeInfo* info = TypeRegistry::Of(owner);
    if (!info || !TypeRegistry::FindMethod(*info, method)) {
        Log::Error("Trying to Invoke method: " + TypeNameOf(owner) + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    // A negative repeat rate marks a single call. Due times use the scaled clock; a zero delay
    // requested during Update runs later in the same frame, one requested by an invoked method in
    // the next.
    invokes_.push_back({Ref<Component>(&owner), std::string(method), clock_.time + std::max(0.0, seconds),
                        repeatRate, false});
}

void Runtime::CancelInvokes(const Component& owner, std::string_view method, bool all) {
    for (InvokeEntry& e : invokes_) {
        // Entries are only marked, since the caller may itself be an invoked method; RunInvokes
        // removes them at its end.
        if (e.owner.get() == &owner && (all || e.method == method)) e.cancelled = true;
    }
}

// An empty method name asks about any pending call of the owner.
bool Runtime::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner.get() == &owner && (method.empty() || e.method == method);
    });
}

void Runtime::RunInvokes() {
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || !invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].due > clock_.time + kTimeEpsilon) continue;
        Component* owner = invokes_[i].owner.get();
        // The name is copied because the method may call Invoke, and growth of invokes_ would move
        // the entry during the call.
        const std::string method = invokes_[i].method;
        if (invokes_[i].repeatRate >= 0.0) {
            // The next due time counts from the last one and not from now, so repeats do not
            // drift: due 1.0 with rate 0.5, called at 1.01, is next due at 1.5. There is one call
            // per frame at most, so calls missed in a long frame follow over the next frames. The
            // floor keeps a zero rate moving forward.
            invokes_[i].due += std::max(invokes_[i].repeatRate, 1e-3);
        } else {
            // Marked before the call, so a method that invokes itself again adds a fresh entry
            // that this does not cancel.
            invokes_[i].cancelled = true;
        }
        // Like a timer, a delayed call goes off on a hidden object too; only destruction
        // (or CancelInvoke) ends it.
        Dispatch(*owner, [&](Component& c) { c.CallMethod(method); });
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
        invokes_.end());
}

// --- application ---

void Runtime::ApplicationPause(bool paused) {
    ForEachStarted([paused](Component& c) { c.OnApplicationPause(paused); });
}

// Goes out once: the destructor calls this too, and the flag makes a second call do nothing.
// Unlike ForEachStarted it also reaches disabled components and inactive objects, as long as they
// have had Awake.
void Runtime::Quit() {
    if (quitSent_) return;
    quitSent_ = true;
    ++dispatchDepth_;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i];
        if (!go) continue;
        for (std::size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (c && c->awoken_ && !c->destroying_) Guarded([&] { c->OnApplicationQuit(); });
        }
    }
    --dispatchDepth_;
}

}  // namespace eng
