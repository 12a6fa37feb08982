#pragma once

#include <memory>
#include <string>

namespace eng {

class Object;

// Shared between an object and every handle to it; `target` is cleared when the object is
// destroyed so that handles read as absent from then on.
struct Lifeline {
    Object* target = nullptr;
};

// Base of everything the engine hands out handles to: scene objects, components and
// shared assets. Instance ids rise in creation order and are never reused.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    bool IsAlive() const { return lifeline_->target != nullptr; }
    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

    // Destruction at the end of the frame, or `seconds` of scaled time later. Destroying
    // twice, or destroying something already gone, is harmless.
    static void Destroy(Object* object, float seconds = 0.0f);
    // Destruction now: callbacks run and handles read absent before this returns.
    static void DestroyImmediate(Object* object);

  protected:
    // Called by the owner when the object really goes away: handles read absent after it.
    void MarkDestroyed() { lifeline_->target = nullptr; }
    friend class Runtime;

  private:
    std::shared_ptr<Lifeline> lifeline_;
    int instanceId_;
};

// The class name of an object's dynamic type as the type registry knows it, or the
// demangled C++ name for unregistered types.
std::string TypeNameOf(const Object& object);

}  // namespace eng
