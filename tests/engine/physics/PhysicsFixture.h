/*
 * Gives the physics tests a runtime they can step by hand and a component that records contact
 * callbacks. The fixture's helpers build boxes from ordinary components; a test adds a ContactLog
 * to an object, runs frames, then reads the entries in the order they arrived. The log can also
 * destroy or retype bodies from inside a callback, to test changes made at that moment.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

// Writes every contact callback it gets, with what the world looked like at that moment.
class ContactLog : public eng::Behaviour {
  public:
    // Note() fills this by position, so the order of the fields must match the order of the values
    // there.
    struct Entry {
        std::string what;   // "enter", "exit", "trigger-enter", "trigger-exit"
        std::string other;  // the other object's name ("" when absent)
        std::size_t contacts = 0;
        bool worldLocked = false;
        std::int64_t frame = 0;
    };
    std::vector<Entry> entries;
    bool destroyOtherOnEnter = false;
    bool retypeOnEnter = false;

    // Matches the whole word, so "enter" does not count "trigger-enter".
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.what == what ? 1 : 0;
        return n;
    }

    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        // Recorded before the options below act, because the other object's name can no longer be
        // read once it is destroyed.
        Note("enter", c.gameObject ? c.gameObject->name : "", c.contacts.size());
        if (destroyOtherOnEnter && c.gameObject) eng::Object::DestroyImmediate(c.gameObject.get());
        if (retypeOnEnter) {
            if (auto* rb = GetComponent<eng::Rigidbody2D>()) {
                // The type ends as it began, but each change makes Box2D drop the body's contacts.
                rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
                rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
            }
        }
    }
    void OnCollisionExit2D(const eng::Collision2D& c) override {
        Note("exit", c.gameObject ? c.gameObject->name : "", c.contacts.size());
    }
    void OnTriggerEnter2D(eng::Collider2D& other) override { Note("trigger-enter", other.name(), 0); }
    void OnTriggerExit2D(eng::Collider2D& other) override { Note("trigger-exit", other.name(), 0); }

  private:
    void Note(const std::string& what, const std::string& other, std::size_t contacts);
};

inline void ContactLog::Note(const std::string& what, const std::string& other, std::size_t contacts) {
    entries.push_back(
        {what, other, contacts, eng::Physics2D::Current().world().IsLocked(), eng::Time::frameCount()});
}

// A runtime on the virtual clock with a quiet, captured log.
class PhysicsFixture {
  public:
    PhysicsFixture() {
        // Echo is a setting shared by the whole process, so the destructor turns it back on for
        // tests that follow.
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock();
        eng::EnsurePhysicsTypes();
    }
    ~PhysicsFixture() { eng::Log::SetEcho(true); }

    // A box of `size` at `at`; static boxes have no Rigidbody2D.
    eng::GameObject* Box(const std::string& name, eng::Vector2 at, eng::Vector2 size,
                         eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().localPosition = {at.x, at.y, 0.0f};
        // No body is added for a static box, so asking it for a Rigidbody2D finds none unless the
        // test adds one.
        if (type != eng::RigidbodyType2D::Static) go->AddComponent<eng::Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return go;
    }
    eng::GameObject* Floor() {
        // The centre at -0.5 and the height of 1 put the top at y = 0, so a box of height 1 rests
        // with its centre at 0.5.
        return Box("Floor", {0.0f, -0.5f}, {40.0f, 1.0f}, eng::RigidbodyType2D::Static);
    }

    // Declared before the runtime, so the capture exists before the runtime starts and outlives
    // it.
    eng::LogCapture log;
    eng::Runtime runtime;
};

}  // namespace physicstest
