#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name;
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Runtime::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Runtime::Current().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view methodName, float seconds) {
    Runtime::Current().Invoke(*this, methodName, seconds, -1.0);
}

void Component::InvokeRepeating(std::string_view methodName, float seconds, float repeatRate) {
    Runtime::Current().Invoke(*this, methodName, seconds, repeatRate);
}

void Component::CancelInvoke() {
    Runtime::Current().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view methodName) {
    Runtime::Current().CancelInvokes(*this, methodName, false);
}

bool Component::IsInvoking(std::string_view methodName) const {
    return Runtime::Current().IsInvoking(*this, methodName);
}

bool Component::CallMethod(std::string_view methodName) {
    const TypeInfo* info = TypeRegistry::Of(*this);
    const auto* method = info ? TypeRegistry::FindMethod(*info, methodName) : nullptr;
    if (!method) return false;
    (*method)(*this);
    return true;
}

bool RoutineHandle::IsRunning() const {
    Runtime* rt = Runtime::TryCurrent();
    return rt && rt->IsRoutineRunning(*this);
}

}  // namespace eng
