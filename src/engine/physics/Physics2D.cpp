// The physics world, in the order of its sections:
//   helpers                 registry slots, query callbacks (file-local)
//   the world               making it, the accessors, gravity
//   registries              the bodies, colliders and joints it keeps in step
//   the step                transforms in, Box2D's step, transforms out; removals at the frame's end
//   contacts                Box2D's listeners (buffered), enter/exit delivered after the step,
//                           colliders leaving mid-contact
//   queries                 ray casts, overlaps, IsTouching
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Pose.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {

// --- helpers ---

namespace {

using physics_internal::LogRefusal;
using physics_internal::Text;

// Rays of "infinite" length stop here: Box2D needs a finite segment.
constexpr float kMaxRayLength = PhysicsLimits::MAX_COORDINATE;

// A query point Box2D can take; otherwise the query's error line.
bool QueryPoint(const char* query, const char* argument, Vector2 p) {
    if (PhysicsLimits::InWorld(p)) return true;
    LogRefusal(std::string("Physics2D.") + query, argument, Text(p), physics_internal::NotInWorld(),
               "nothing found");
    return false;
}

// Distance between a float and the next one away from 0.
float Ulp(float v) {
    // The gap grows with the size of the number: about 0.00000012 at 1, but 0.0078125 at 100000.
    // OverlapAreaAll uses it to keep a thin box from rounding to nothing.
    const float a = std::abs(v);
    return std::nextafter(a, std::numeric_limits<float>::infinity()) - a;
}

// The fixture's user data holds the collider's address as an integer. It can be null, so callers
// check the result before using it.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The key is the same whichever collider comes first: the smaller ID goes in the high 32 bits. IDs
// 7 and 3 give (3 << 32) | 7 in either order, so begin and end events find the same pair.
std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
    const auto ia = static_cast<std::uint32_t>(a.GetInstanceID());
    const auto ib = static_cast<std::uint32_t>(b.GetInstanceID());
    return ia < ib ? (std::uint64_t{ia} << 32) | ib : (std::uint64_t{ib} << 32) | ia;
}

// The item remembers its own slot, which lets RemoveFrom find it without a search. It has only one
// registryIndex, so it may be in only one of these lists at a time.
template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    item.registryIndex = list.size();
    list.push_back(&item);
}

// Fills the gap with the last item, so removal takes constant time but does not keep the order:
// taking B out of A, B, C, D leaves A, D, C, with D's index set to 1. The check on the slot makes
// it harmless to remove an item that is not in the list.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    const std::size_t i = item.registryIndex;
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->registryIndex = i;
    list.pop_back();
}

void SortByCreation(std::vector<Collider2D*>& list) {
    std::sort(list.begin(), list.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    // A collider with several fixtures is found once for each of them. Sorting by ID has put those
    // repeats side by side, which is what std::unique needs to drop them.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

class AabbQuery final : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    // Box2D reports fixtures by their bounding boxes, so these are only candidates; the callers
    // run the exact shape test. Returning true keeps the query going.
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

class RayQuery final : public b2RayCastCallback {
  public:
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        hits.push_back({fixture, point, normal, fraction});
        return 1.0f;  // keep going: every hit is wanted
    }
};

// The null check has to come first, since the collider is asked whether it is alive. Triggers
// count only when the caller wants them.
bool Reportable(b2Fixture* f, bool hitTriggers) {
    Collider2D* c = ColliderOf(f);
    return c && c->IsAlive() && (hitTriggers || !f->IsSensor());
}

}  // namespace

// --- the world ---

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0.0f, GRAVITY))) {
    EnsurePhysicsTypes();
    world_->SetContactListener(this);
    world_->SetDestructionListener(this);
    // A body without fixtures at the world's origin, unrotated, so its local frame equals the
    // world's. Joint2D::Sync hands it to Create as the other body when a joint has no connected
    // body.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
}

Physics2D::~Physics2D() {
    // The world holds plain pointers to this object as its listener, so they are cleared before
    // this object goes.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

// Makes the world on first use and hands its ownership to the runtime; later calls return the same
// one.
Physics2D& Physics2D::Of(Runtime& runtime) {
    if (auto* p = runtime.GetSubsystem<Physics2D>()) return *p;
    return runtime.AddSubsystem(std::make_unique<Physics2D>());
}

Physics2D& Physics2D::Current() {
    return Of(Runtime::Current());
}

// Unlike Current, this does not make a world: it gives null when there is no runtime or when
// nothing has asked for physics yet.
Physics2D* Physics2D::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSubsystem<Physics2D>() : nullptr;
}

Vector2 Physics2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vector2 g) {
    // A refused value leaves the world's gravity untouched, so the log line can name the value
    // still in force.
    if (!PhysicsLimits::Moderate(g)) {
        LogRefusal("Physics2D", "gravity", Text(g), physics_internal::NotModerate(),
                   "kept " + Text(gravity()));
        return;
    }
    world_->SetGravity({g.x, g.y});
}

// --- registries ---

void Physics2D::AddBody(Rigidbody2D& body) {
    AddTo(bodies_, body);
    // bodyRecords_ runs parallel to bodies_: the record of bodies_[i] is bodyRecords_[i]. Each
    // change to one list must be made to the other in the same way.
    bodyRecords_.emplace_back();
}
void Physics2D::RemoveBody(Rigidbody2D& body) {
    const std::size_t i = body.registryIndex;
    // The same check as in RemoveFrom, needed here too: without it, a body that is not in the list
    // would cost another body its record.
    if (i >= bodies_.size() || bodies_[i] != &body) return;
    // Repeats on the records the move of last into gap that RemoveFrom makes on the bodies, so
    // that the indices still match afterwards.
    bodyRecords_[i] = bodyRecords_.back();
    bodyRecords_.pop_back();
    RemoveFrom(bodies_, body);
}
// The body must be in bodies_, as the index is not checked. The reference lasts only until a body
// is added or removed, since either may move the records.
Physics2D::BodyRecord& Physics2D::record(const Rigidbody2D& body) {
    return bodyRecords_[body.registryIndex];
}
void Physics2D::AddCollider(Collider2D& collider) {
    AddTo(colliders_, collider);
}
void Physics2D::RemoveCollider(Collider2D& collider) {
    RemoveFrom(colliders_, collider);
}
void Physics2D::AddJoint(Joint2D& joint) {
    AddTo(joints_, joint);
}
void Physics2D::RemoveJoint(Joint2D& joint) {
    RemoveFrom(joints_, joint);
}
// The waiting list uses the same registryIndex as bodies_, so a body must leave one list before it
// enters the other.
void Physics2D::AddWaiting(Rigidbody2D& body) {
    AddTo(waitingBodies_, body);
}
void Physics2D::RemoveWaiting(Rigidbody2D& body) {
    RemoveFrom(waitingBodies_, body);
}
void Physics2D::AddWaiting(Collider2D& collider) {
    AddTo(waitingColliders_, collider);
}
void Physics2D::RemoveWaiting(Collider2D& collider) {
    RemoveFrom(waitingColliders_, collider);
}

// --- the step ---

void Physics2D::PreStep() {
    // Those waiting for a sane transform leave the lists when made: work on copies.
    if (!waitingBodies_.empty()) {
        const std::vector<Rigidbody2D*> waiting = waitingBodies_;
        for (Rigidbody2D* body : waiting)
            body->RetryCreate();
    }
    if (!waitingColliders_.empty()) {
        const std::vector<Collider2D*> waiting = waitingColliders_;
        for (Collider2D* collider : waiting)
            collider->RetryAttach();
    }
    // Sync may not add or remove joints, but a body's removal may; index loops stay valid.
    for (std::size_t i = 0; i < joints_.size(); ++i)
        joints_[i]->Sync();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        // A root whose pose and scale are the synced ones has nothing to pull (the usual
        // case): only the record and the transform are read.
        const BodyRecord& r = bodyRecords_[i];
        // An object with a parent is pulled each time, because its parent can move it while its
        // local values stay the same. A refused pose is tried again each step. The comparisons are
        // exact, and a NaN is equal to nothing, so such a value also reaches PullTransform.
        const Transform& t = *r.transform;
        if (!t.parent() && !r.poseRefused && t.localScale.x == r.syncedScale.x &&
            t.localScale.y == r.syncedScale.y && t.localPosition.x == r.syncedPosition.x &&
            t.localPosition.y == r.syncedPosition.y && t.localRotation == r.syncedRotation)
            continue;
        bodies_[i]->PullTransform();
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->CheckTransform();
}

void Physics2D::PostStep() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        // A static body, or one asleep where it was synced, has nothing to push.
        const BodyRecord& r = bodyRecords_[i];
        if (!r.moves) continue;
        // An awake body is pushed without comparing. A sleeping one may have moved before it fell
        // asleep in this very step, so it is skipped only when its pose matches the synced one.
        // Box2D's angle is in radians and is turned into degrees for that.
        if (!r.body->IsAwake()) {
            const b2Vec2 p = r.body->GetPosition();
            if (p.x == r.syncedPosition.x && p.y == r.syncedPosition.y &&
                r.body->GetAngle() * physics_internal::kRadToDeg == r.syncedRotation)
                continue;
        }
        bodies_[i]->PushTransform();
    }
}

void Physics2D::FixedStep(float seconds) {
    // Transforms go in first so that Box2D steps from where the game put the objects. Contacts
    // found by Step are only queued; no handler runs until DispatchContacts, when the world is no
    // longer locked.
    PreStep();
    world_->Step(seconds, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    PostStep();
}

void Physics2D::DispatchContacts() {
    // Only what was tentative before these handlers ran is judged now.
    const std::size_t judged = tentative_.size();
    // The step's own events go first and the tentative ends after them. Exits that handlers cause
    // by removing colliders are sent last, by FlushRemovals.
    Process(stepEvents_);
    ResolveTentative(judged);
    FlushRemovals();
}

// Sends the exits of colliders removed during the frame after the last DispatchContacts.
void Physics2D::EndOfFrame() {
    FlushRemovals();
}

// --- contacts ---

void Physics2D::BeginContact(b2Contact* contact) {
    // Contacts are counted per pair of colliders, not per pair of fixtures. If two fixtures of one
    // collider touch the same other collider, the count goes 1, 2 and only the first queues an
    // enter; on leaving it goes 1, 0 and only the last queues an exit.
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    const std::uint64_t key = PairKey(*ca, *cb);
    Pair& p = pairs_[key];
    // A null a marks a record just made by the lookup above. The collider with the lower ID
    // becomes a, whichever order Box2D reports, so the stored normal and velocity have a fixed
    // meaning.
    if (!p.a) {
        const bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.refA = Ref<Collider2D>(p.a);
        p.refB = Ref<Collider2D>(p.b);
    }
    if (++p.count != 1) return;
    // Trigger state, points and velocity are taken from the fixtures that touch first; later ones
    // of the same pair do not change them.
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.points.clear();
    // Box2D's normal points from fixture A to fixture B; ours, seen from a, points at a.
    const bool boxAIsA = ca == p.a;
    const b2Body* bodyOfA = boxAIsA ? fa->GetBody() : fb->GetBody();
    const b2Body* bodyOfB = boxAIsA ? fb->GetBody() : fa->GetBody();
    // The velocity is measured at the first contact point. A trigger has no manifold, so b's
    // centre of mass stands in for it.
    b2Vec2 at = bodyOfB->GetWorldCenter();
    if (!p.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        // For example, with a as fixture A below b, Box2D's normal is (0, 1) and (0, -1) is
        // stored.
        const b2Vec2 normal = boxAIsA ? -wm.normal : wm.normal;
        for (int i = 0; i < n; ++i)
            p.points.push_back({{wm.points[i].x, wm.points[i].y}, {normal.x, normal.y}, wm.separations[i]});
        if (n > 0) at = wm.points[0];
    }
    // The velocity of b as seen from a, spin included: with a at rest and b falling at 5, it is
    // (0, -5). DeliverTo turns the sign round for b's side.
    const b2Vec2 rel =
        bodyOfB->GetLinearVelocityFromWorldPoint(at) - bodyOfA->GetLinearVelocityFromWorldPoint(at);
    p.relativeVelocity = {rel.x, rel.y};
    // Counts the queued events that name this pair. ReleasePair keeps the record while any is
    // outstanding, so Process can still find it.
    ++p.pending;
    stepEvents_.push_back({key, true});
}

void Physics2D::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const std::uint64_t key = PairKey(*ca, *cb);
    auto it = pairs_.find(key);
    if (it == pairs_.end() || it->second.count == 0) return;
    Pair& p = it->second;
    if (--p.count > 0) return;
    // A locked world means the contact ended within the step, so the exit waits for
    // DispatchContacts. Otherwise a fixture was changed or removed between steps.
    if (world_->IsLocked()) {
        ++p.pending;
        stepEvents_.push_back({key, false});
    } else if (tentativeDepth_ > 0) {
        // The end may be undone when Box2D finds the contact again, so no exit is queued and
        // pending stays as it is. The 2 is the number of DispatchContacts calls to wait, this
        // entry being judged on the second.
        tentative_.push_back({key, 2});
    } else {
        ++p.pending;
        removalEvents_.push_back({key, false});
    }
}

// Box2D calls this when it destroys a joint along with one of its bodies, but not for
// DestroyJoint. Without it the Joint2D would keep a dangling pointer and later destroy the joint a
// second time.
void Physics2D::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->OnJointLost();
}

void Physics2D::SayGoodbye(b2Fixture*) {
    // Colliders remove their own shapes before a body goes.
}

void Physics2D::Process(std::vector<Transition>& queue) {
    // Handlers may queue more (removals go to their own queue); index loop over a snapshot.
    std::vector<Transition> work;
    // The swap empties the queue first, so whatever handlers add to it waits for a later call and
    // cannot upset this loop.
    work.swap(queue);
    std::vector<std::uint64_t> touched;
    for (const Transition& t : work) {
        auto it = pairs_.find(t.key);
        if (it == pairs_.end()) continue;
        // Lowered before delivery because this event is no longer queued. The record itself is
        // released only after the whole batch, when a key may come up twice; ReleasePair ignores
        // one already gone.
        --it->second.pending;
        touched.push_back(t.key);
        Deliver(it->second, t.begin);
    }
    for (std::uint64_t key : touched)
        ReleasePair(key);
}

void Physics2D::Deliver(Pair& p, bool begin) {
    // The delivered flag makes enters and exits alternate. When a rebuilt collider touches again,
    // its new begin finds delivered still set and is dropped, so handlers see neither an exit nor
    // a second enter. An exit whose enter was never sent is dropped too.
    if (begin) {
        // A contact with something destroyed meanwhile is no contact.
        if (p.delivered || !p.refA || !p.refB) return;
        // Set before the handlers run, so that anything they set off already sees the new state.
        p.delivered = true;
    } else {
        if (!p.delivered) return;
        p.delivered = false;
    }
    // Handlers may change the pair: work on a copy.
    const Pair copy = p;
    // A side whose memory is gone (freed since) gets nothing and is passed to nobody.
    if (copy.a && copy.b && copy.refA) DeliverTo(*copy.a, *copy.b, copy, true, begin);
    // The reference is tested only now, after a's handlers have run, since they may have done away
    // with b.
    if (copy.a && copy.b && copy.refB) DeliverTo(*copy.b, *copy.a, copy, false, begin);
}

void Physics2D::DeliverTo(Collider2D& self, Collider2D& other, const Pair& pair, bool selfIsA, bool begin) {
    // A destroyed collider or an inactive object hears nothing itself; the other side is still
    // told by its own call.
    if (!self.IsAlive()) return;
    GameObject& go = self.gameObject();
    if (!go.IsAlive() || !go.activeInHierarchy()) return;
    // Both the collider's own object and the object of its body are told when the two differ, as
    // with a collider on a child of the body's object. The collider's object comes first.
    std::vector<GameObject*> receivers{&go};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &go)
        receivers.push_back(&rb->gameObject());

    Collision2D collision;
    if (!pair.trigger) {
        // Seen from the receiver: collider, gameObject and rigidbody belong to the other side,
        // while otherCollider and otherRigidbody are the receiver's own.
        collision.collider = Ref<Collider2D>(&other);
        collision.otherCollider = Ref<Collider2D>(&self);
        if (other.IsAlive()) {
            collision.gameObject = Ref<GameObject>(&other.gameObject());
            collision.rigidbody = Ref<Rigidbody2D>(other.attachedRigidbody());
        }
        collision.otherRigidbody = Ref<Rigidbody2D>(self.attachedRigidbody());
        // Contact points are given on enter only; on exit the list is empty. The normals are
        // stored as a sees them, so b gets them reversed.
        if (begin) {
            collision.contacts = pair.points;
            if (!selfIsA) {
                for (ContactPoint2D& cp : collision.contacts)
                    cp.normal = -cp.normal;
            }
        }
        // Also filled in on exit, where it is still the velocity measured when the contact began,
        // not the one at parting.
        collision.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
    }
    Runtime& rt = Runtime::Current();
    Ref<Collider2D> otherRef(&other);
    for (GameObject* target : receivers) {
        Ref<GameObject> targetRef(target);
        for (Component* comp : target->components()) {
            Ref<Component> alive(comp);
            // Tested anew for each component, because an earlier handler may have destroyed this
            // component or its object, or switched the object off.
            if (!alive || !targetRef || !target->activeInHierarchy()) continue;
            RuntimeAccess::Dispatch(rt, *comp, [&](Component& c) {
                if (pair.trigger) {
                    if (begin) {
                        // An earlier handler may have destroyed the other collider, and then no
                        // further enter is sent. An exit is sent regardless, so that a receiver
                        // can undo what it did on enter.
                        if (otherRef) c.OnTriggerEnter2D(other);
                    } else {
                        c.OnTriggerExit2D(other);
                    }
                } else if (begin) {
                    c.OnCollisionEnter2D(collision);
                } else {
                    c.OnCollisionExit2D(collision);
                }
            });
        }
        // If a handler destroyed the collider, the body's object is not told.
        if (!self.IsAlive()) return;
    }
}

void Physics2D::FlushRemovals() {
    // A handler may remove another collider and end up here again. The inner call returns at once,
    // and the outer loop picks up the new events after the current batch.
    if (flushing_) return;
    flushing_ = true;
    while (!removalEvents_.empty())
        Process(removalEvents_);
    flushing_ = false;
}

void Physics2D::ResolveTentative(std::size_t count) {
    // Box2D finds the contacts of a changed body at the end of the next step and sees them
    // touch in the one after: a contact that still holds begins again within two steps.
    std::vector<std::uint64_t> keys;
    std::vector<Tentative::Entry> waiting;
    for (std::size_t i = 0; i < tentative_.size(); ++i) {
        Tentative::Entry e = tentative_[i];
        // Works on a copy that goes back into the list with its count lowered: an entry made with
        // 2 becomes 1 at the first call and is judged at the second. Entries from index count
        // onwards were added by this round's handlers and keep their full wait.
        if (i < count && --e.stepsLeft <= 0) {
            keys.push_back(e.key);
        } else {
            waiting.push_back(e);
        }
    }
    // The list is put back before Process runs the handlers, so entries they add are appended to
    // it and not lost.
    tentative_.swap(waiting);
    std::vector<Transition> exits;
    for (std::uint64_t key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        // Still no contact, and an enter was sent: the exit is due. If the pair touches again,
        // nothing is sent. A pair listed twice, after two rebuilds, queues two exits here, and
        // Deliver drops the second.
        if (p.count == 0 && p.delivered) {
            ++p.pending;
            exits.push_back({key, false});
        } else {
            ReleasePair(key);
        }
    }
    Process(exits);
}

void Physics2D::ReleasePair(std::uint64_t key) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    const Pair& p = it->second;
    // The record may go only when nothing needs it: no fixtures touching, no exit owed to the
    // handlers and no event queued. A tentatively ended pair has delivered set, which keeps it
    // here.
    if (p.count == 0 && !p.delivered && p.pending == 0) pairs_.erase(it);
}

void Physics2D::OnColliderRemoved(Collider2D& collider) {
    // Contacts ended tentatively (a rebuild before this removal) end for good now.
    for (auto& [key, p] : pairs_) {
        // The pending test leaves out pairs that already have an event queued, so the exit is not
        // queued twice.
        if ((p.a == &collider || p.b == &collider) && p.count == 0 && p.delivered && p.pending == 0) {
            ++p.pending;
            removalEvents_.push_back({key, false});
        }
    }
    // Within a frame the exits wait for DispatchContacts or EndOfFrame; outside one they are sent
    // at once.
    if (!Runtime::Current().inFrame()) FlushRemovals();
}

// Clears the plain pointers before they dangle. Deliver needs both, so events still queued for the
// pair reach neither side, but the record stays until they are processed.
void Physics2D::OnColliderFreed(Collider2D& collider) {
    for (auto& [key, p] : pairs_) {
        if (p.a == &collider) p.a = nullptr;
        if (p.b == &collider) p.b = nullptr;
    }
}

// Reads Box2D's current count, not what handlers were told: it can be true before the enter is
// delivered, and false while a rebuilt collider has yet to touch again.
bool Physics2D::touching(const Collider2D& a, const Collider2D& b) const {
    auto it = pairs_.find(PairKey(a, b));
    return it != pairs_.end() && it->second.count > 0;
}

// --- queries ---

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance) {
    Physics2D& self = Current();
    std::vector<RaycastHit2D> hits;
    if (!QueryPoint("RaycastAll", "origin", origin)) return hits;
    if (!PhysicsLimits::Moderate(direction)) {
        LogRefusal("Physics2D.RaycastAll", "direction", Text(direction), physics_internal::NotModerate(),
                   "nothing found");
        return hits;
    }
    // A direction too short to normalise becomes zero, and no ray is cast: only colliders that
    // hold the origin are found.
    const float dirLen = direction.magnitude();
    const Vector2 dir = dirLen > 1e-12f ? direction * (1.0f / dirLen) : Vector2{};
    // A negative distance becomes 0; an infinite or NaN one becomes kMaxRayLength.
    const float length = std::isfinite(distance) ? std::max(0.0f, distance) : kMaxRayLength;

    // Colliders the ray starts in.
    for (Collider2D* c : OverlapPointAll(origin))
        hits.push_back({c, origin, -dir, 0.0f, 0.0f});

    // Box2D's ray does not hit a circle or polygon that holds its start, which is why those were
    // gathered by the point test first.
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * length, origin.y + dir.y * length);
    // Far from 0 a short ray can round to no length at all, which Box2D asserts on.
    if (dirLen > 1e-12f && length > 1e-6f && (p2 - p1).LengthSquared() > 0.0f) {
        RayQuery query;
        self.world_->RayCast(&query, p1, p2);
        for (const auto& h : query.hits) {
            if (!Reportable(h.fixture, self.queriesHitTriggers)) continue;
            Collider2D* c = ColliderOf(h.fixture);
            // The fraction is a share of the whole ray: 0.25 of a ray 8 long is a distance of 2.
            const float d = h.fraction * length;
            // Each collider is listed once, with its nearest hit, though several of its fixtures
            // may be struck. One the ray starts in has distance 0, so a later hit cannot replace
            // it.
            auto same = std::find_if(hits.begin(), hits.end(),
                                     [c](const RaycastHit2D& r) { return r.collider == c; });
            if (same != hits.end()) {
                if (d < same->distance)
                    *same = {c, {h.point.x, h.point.y}, {h.normal.x, h.normal.y}, d, h.fraction};
                continue;
            }
            hits.push_back({c, {h.point.x, h.point.y}, {h.normal.x, h.normal.y}, d, h.fraction});
        }
    }
    // Box2D reports hits in no useful order. Equal distances are settled by ID, so the same scene
    // gives the same list.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto hits = RaycastAll(origin, direction, distance);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
    Physics2D& self = Current();
    if (!QueryPoint("OverlapPointAll", "point", point)) return {};
    AabbQuery query;
    b2AABB box;
    // The small box only gathers candidates; TestPoint decides. Edge and chain shapes have no
    // inside, so TestPoint is false for them and they are not found here.
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    self.world_->QueryAABB(&query, box);
    std::vector<Collider2D*> found;
    for (b2Fixture* f : query.found) {
        if (Reportable(f, self.queriesHitTriggers) && f->TestPoint({point.x, point.y}))
            found.push_back(ColliderOf(f));
    }
    SortByCreation(found);
    return found;
}

// Where several colliders overlap, the one with the lowest instance ID is returned.
Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b) {
    Physics2D& self = Current();
    if (!QueryPoint("OverlapAreaAll", "pointA", a) || !QueryPoint("OverlapAreaAll", "pointB", b)) return {};
    const b2Vec2 center((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    // A box of no width would be a degenerate shape: give it a hair of size, one that
    // still counts far from 0.
    const float hx = std::max({std::abs(a.x - b.x) * 0.5f, 1e-5f, 4.0f * Ulp(center.x)});
    // Near 0 the 1e-5 is the floor. At a centre of 1000 neighbouring floats are about 0.00006
    // apart, so four such gaps, about 0.00024, take over; 1e-5 would be lost in rounding there.
    const float hy = std::max({std::abs(a.y - b.y) * 0.5f, 1e-5f, 4.0f * Ulp(center.y)});
    b2PolygonShape box;
    box.SetAsBox(hx, hy, center, 0.0f);
    // The box was built around its world centre, so it needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    AabbQuery query;
    b2AABB aabb;
    aabb.lowerBound = {center.x - hx, center.y - hy};
    aabb.upperBound = {center.x + hx, center.y + hy};
    self.world_->QueryAABB(&query, aabb);
    std::vector<Collider2D*> found;
    for (b2Fixture* f : query.found) {
        if (!Reportable(f, self.queriesHitTriggers)) continue;
        const b2Shape* shape = f->GetShape();
        // A chain has one child per segment, and one overlapping child is enough. The box query
        // compared only bounding boxes, so the shapes themselves are tested here.
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(shape, child, &box, 0, f->GetBody()->GetTransform(), identity)) {
                found.push_back(ColliderOf(f));
                break;
            }
        }
    }
    SortByCreation(found);
    return found;
}

Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b) {
    auto all = OverlapAreaAll(a, b);
    return all.empty() ? nullptr : all.front();
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    // Uses TryCurrent so that a mere question does not create a physics world; without one,
    // nothing touches.
    Physics2D* self = TryCurrent();
    return self && self->touching(a, b);
}

}  // namespace eng
