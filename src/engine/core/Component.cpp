/*
 * Connects a component to its object, the current runtime and the type registry, and keeps the
 * process-wide table of class ids with their frame callbacks. Routines and delayed calls are
 * handed on to the runtime through RuntimeAccess. Those calls go through Runtime::Current(), while
 * suspending updates and asking whether a routine runs use TryCurrent() and handle having no
 * runtime.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/RuntimeAccess.h"

namespace eng {

namespace {

struct ClassTable {
    std::unordered_map<std::type_index, int> ids;
    std::vector<std::uint8_t> frameCallbacks;  // by class id
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

}  // namespace

Component::~Component() = default;

void Component::SuspendUpdate(bool untilComponentsChange) {
    // Set before the early return, so a second call can change what wakes a component that is
    // already suspended.
    resumeOnComponentsChange_ = untilComponentsChange;
    if (untilComponentsChange && gameObject_) gameObject_->resumeOnComponentsChange_ = true;
    if (updateSuspended_) return;
    updateSuspended_ = true;
    if (Runtime* rt = Runtime::TryCurrent(); rt && gameObject_) rt->OnUpdateSuspended(*this);
}

void Component::ResumeUpdate() {
    resumeOnComponentsChange_ = false;
    if (!updateSuspended_) return;
    updateSuspended_ = false;
    // The same notice serves suspending and resuming, so the flag must hold its new value before
    // the call.
    if (Runtime* rt = Runtime::TryCurrent(); rt && gameObject_) rt->OnUpdateSuspended(*this);
}

int Component::ClassIdOf(const std::type_info& type) {
    ClassTable& t = Classes();
    // The table's size before the insertion becomes the new id: the first class gets 0, the second
    // 1. Each new id adds one entry to frameCallbacks, which keeps the two in step.
    const auto [it, added] = t.ids.try_emplace(std::type_index(type), static_cast<int>(t.ids.size()));
    if (added) t.frameCallbacks.push_back(ALL_FRAME_CALLBACKS);
    return it->second;
}

void Component::SetFrameCallbacks(int classId, std::uint8_t callbacks) {
    // at() throws for an id that ClassIdOf never gave out.
    Classes().frameCallbacks.at(static_cast<std::size_t>(classId)) = callbacks;
}

std::uint8_t Component::FrameCallbacksOf(int classId) {
    const auto& callbacks = Classes().frameCallbacks;
    const auto i = static_cast<std::size_t>(classId);
    // A negative id turns into a huge index and also lands on the fallback, so an unknown class is
    // treated as having every callback.
    return i < callbacks.size() ? callbacks[i] : ALL_FRAME_CALLBACKS;
}

Transform& Component::transform() const {
    // Needs an attached component, as name() does: gameObject_ is not checked here.
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name;
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RuntimeAccess::StartRoutine(Runtime::Current(), *this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // An empty handle, such as a refused StartRoutine returns, is ignored before the runtime is
    // asked for.
    if (handle) RuntimeAccess::StopRoutine(Runtime::Current(), handle);
}

void Component::StopAllRoutines() {
    RuntimeAccess::StopRoutinesOf(Runtime::Current(), *this);
}

void Component::Invoke(std::string_view methodName, float seconds) {
    // The -1.0 takes the place of a repeat rate, for a call that happens once.
    RuntimeAccess::Invoke(Runtime::Current(), *this, methodName, seconds, -1.0);
}

void Component::InvokeRepeating(std::string_view methodName, float seconds, float repeatRate) {
    RuntimeAccess::Invoke(Runtime::Current(), *this, methodName, seconds, repeatRate);
}

void Component::CancelInvoke() {
    // The true asks for every pending call, so the name is left empty.
    RuntimeAccess::CancelInvokes(Runtime::Current(), *this, {}, true);
}

void Component::CancelInvoke(std::string_view methodName) {
    RuntimeAccess::CancelInvokes(Runtime::Current(), *this, methodName, false);
}

bool Component::IsInvoking(std::string_view methodName) const {
    return RuntimeAccess::IsInvoking(Runtime::Current(), *this, methodName);
}

bool Component::CallMethod(std::string_view methodName) {
    const TypeInfo* info = TypeRegistry::Of(*this);
    // A type without registry information ends like an unknown name: nothing is called and the
    // result is false.
    const auto* method = info ? TypeRegistry::FindMethod(*info, methodName) : nullptr;
    if (!method) return false;
    (*method)(*this);
    return true;
}

bool Component::CallMethod(std::string_view methodName, int argument) {
    const TypeInfo* info = TypeRegistry::Of(*this);
    const auto* method = info ? TypeRegistry::FindIntMethod(*info, methodName) : nullptr;
    if (!method) return false;
    (*method)(*this, argument);
    return true;
}

bool RoutineHandle::IsRunning() const {
    Runtime* rt = Runtime::TryCurrent();
    return rt && RuntimeAccess::IsRoutineRunning(*rt, *this);
}

}  // namespace eng
