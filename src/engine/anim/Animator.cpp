/*
 * Runs a controller's state machine: parameters set by game code decide which state is current,
 * and player_ plays that state's clip. state_ and values_ have a meaning only for the controller
 * recorded in bound_, so the methods that use them to act call Bind first, which starts over when
 * the public `controller` field has changed. Once a frame Advance moves the clip, and
 * TakeTransitions then follows at most one transition. A state is always started by Enter.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace eng {

namespace {
// currentStateName returns a reference, so its answer for "no state" needs a string that outlives
// the call.
const std::string kNoState;
}  // namespace

void FieldTraits<std::shared_ptr<const AnimatorController>>::Read(
    const nlohmann::json& v, std::shared_ptr<const AnimatorController>& out, ReadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if (!v.is_string())
        ctx.Fail(std::string("expected a controller path (\"animations/demo/BobController\"), got ") +
                 JsonKindName(v));
    try {
        out = AnimatorController::Load(v.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    controller = std::move(newController);
    Bind();
    // Setting the controller that is already bound leaves state_ as it is, so the current state
    // plays on.
    if (isActiveAndEnabled() && state_ < 0 && controller) Enter(controller->defaultState(), 0.0f);
}

// Makes the run-time state follow `controller`; true when it was already bound to it.
bool Animator::Bind() {
    if (bound_ == controller.get()) return true;
    ResetRunState();
    return false;
}

void Animator::ResetRunState() {
    bound_ = controller.get();
    values_.assign(controller ? controller->parameters().size() : 0, false);
    if (controller) {
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i] = controller->parameters()[i].defaultValue;
    }
    state_ = -1;
    stopped_ = false;
    player_.Clear();
}

// The index is also used on values_, hence the setters bind first. A name of the other type counts
// as missing: SetBool on a trigger warns and changes nothing.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->parameters()[index].type != type) {
        Log::Warning("Animator on '" + gameObject().name + "': " + operation + "(\"" + std::string(name) +
                     "\"): " +
                     (controller ? "controller " + controller->name() + " has no " +
                                       (type == AnimatorParameterType::Bool ? "bool" : "trigger") +
                                       " parameter of that name"
                                 : std::string("no controller")));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[i] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    // A const getter cannot bind, so until the next Bind a newly assigned controller answers with
    // the parameter's default.
    if (bound_ != controller.get()) {
        const int i = controller ? controller->FindParameter(name) : -1;
        return i >= 0 && controller->parameters()[i].defaultValue;
    }
    const int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i];
}

// Enters the state even if it is the current one, so its clip starts again, and lifts an earlier
// StopPlayback.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    Bind();
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject().name + "': Play(\"" + std::string(stateName) + "\"): " +
                     (controller ? "controller " + controller->name() + " has no state of that name"
                                 : std::string("no controller")));
        return;
    }
    Enter(index, normalizedTime);
}

// Only raises a flag, which Advance checks before it moves the clip or tries transitions; triggers
// set meanwhile stay set.
void Animator::StopPlayback() {
    stopped_ = true;
}

const std::string& Animator::currentStateName() const {
    if (state_ < 0 || bound_ != controller.get()) return kNoState;
    return controller->states()[state_].name;
}

bool Animator::IsInState(std::string_view stateName) const {
    return state_ >= 0 && currentStateName() == stateName;
}

float Animator::currentStateLength() const {
    if (state_ < 0 || bound_ != controller.get()) return 0.0f;
    const AnimatorState& state = controller->states()[state_];
    const float length = state.clip ? state.clip->length() : 0.0f;
    // The sign of the speed does not matter: a 1 s clip at state speed -2 takes 0.5 s. The
    // animator's own `speed` is not counted, and a state speed of 0 gives the plain clip length.
    return state.speed != 0.0f ? length / std::abs(state.speed) : length;
}

float Animator::EffectiveSpeed() const {
    return speed * controller->states()[state_].speed;
}

void Animator::OnEnable() {
    EnsureAnimTypes();
    if (!registered_) {
        AnimatorSystem::Current().Register(*this);
        registered_ = true;
    }
    Bind();
    // A state that Play chose before the component was enabled is kept, because state_ is then no
    // longer -1.
    if (state_ < 0 && controller) Enter(controller->defaultState(), 0.0f);
}

void Animator::OnDisable() {
    if (registered_) {
        if (Runtime* runtime = Runtime::TryCurrent()) {
            if (auto* system = runtime->GetSubsystem<AnimatorSystem>()) system->Unregister(*this);
        }
        registered_ = false;
    }
    // Enabled again, the animator starts over in its default state with fresh parameters.
    ResetRunState();
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    stopped_ = false;
    const AnimatorState& s = controller->states()[state_];
    for (const auto& [index, value] : s.setBools)
        values_[index] = value;
    const double length = s.clip ? s.clip->length() : 0.0;
    const float t = std::clamp(std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f, 1.0f);
    // Playing backwards from 0 would leave nothing to play, so it starts at the end: a 2 s clip
    // begins at 2 s. A normalized time of 0.25 begins at 0.5 s in either direction. EffectiveSpeed
    // reads the new state here, so state_ must already be set.
    player_.Start(s.clip, (t == 0.0f && EffectiveSpeed() < 0.0f) ? length : t * length);
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    // A controller assigned straight to the field starts in its default state.
    if (!Bind() || state_ < 0) Enter(controller->defaultState(), 0.0f);
    if (stopped_ || state_ < 0) return;
    const AnimatorState& state = controller->states()[state_];
    const double rate = EffectiveSpeed();
    // With no time passing or a rate of 0, triggers and bools can still change the state; only
    // atEnd transitions have to wait. The negated comparison also catches NaN.
    if (rate == 0.0 || !(seconds > 0.0f)) {
        TakeTransitions(false);
        return;
    }
    const ClipPlayer::Outcome outcome = player_.Advance(static_cast<double>(seconds) * rate, state.loop);
    if (outcome == ClipPlayer::Outcome::Interrupted) return;
    TakeTransitions(outcome == ClipPlayer::Outcome::PassEnded);
}

// All conditions must hold together. A negative trigger index means there is none, and a
// transition without conditions holds at the next check.
bool Animator::Holds(const AnimatorTransition& transition, bool passEnded) const {
    if (transition.atEnd && !passEnded) return false;
    if (transition.trigger >= 0 && !values_[transition.trigger]) return false;
    for (const auto& [index, value] : transition.bools) {
        if (values_[index] != value) return false;
    }
    return true;
}

void Animator::TakeTransitions(bool passEnded) {
    const AnimatorTransition* taken = nullptr;
    // Any-state transitions go before the state's own, and within a list the first that holds
    // wins. The target check keeps a bool that stays true from re-entering the same state every
    // frame.
    for (const AnimatorTransition& t : controller->anyStateTransitions()) {
        if (t.target != state_ && Holds(t, passEnded)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const AnimatorTransition& t : controller->states()[state_].transitions) {
            if (Holds(t, passEnded)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Only the trigger of the transition taken is used up; others stay set for a later one. As one
    // call takes one transition, going from A through B to C needs two calls.
    if (taken->trigger >= 0) values_[taken->trigger] = false;
    Enter(taken->target, 0.0f);
}

}  // namespace eng
