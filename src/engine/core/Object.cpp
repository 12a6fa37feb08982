/*
 * Gives each object its instance id and the lifeline its handles watch, and passes destroy
 * requests to the current Runtime, ignoring null and already destroyed objects.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/RuntimeAccess.h"

namespace eng {
namespace {

int& NextInstanceId() {
    static int next = 1;
    return next;
}

}  // namespace

Object::Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})), instanceId_(NextInstanceId()++) {}

Object::~Object() {
    // Also covers an object deleted without MarkDestroyed; the Lifeline itself lives on while a
    // handle still shares it.
    lifeline_->target = nullptr;
}

void Object::Destroy(Object* object, float seconds) {
    if (!object || !object->IsAlive()) return;
    RuntimeAccess::DestroyLater(Runtime::Current(), *object, seconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    RuntimeAccess::DestroyNow(Runtime::Current(), *object);
}

std::string TypeNameOf(const Object& object) {
    if (const TypeInfo* info = TypeRegistry::Of(object)) return info->name;
    return Demangle(typeid(object).name());
}

}  // namespace eng
