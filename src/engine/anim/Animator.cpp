#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

void EnsureAnimTypes() {
    static const bool once = [] {
        RegisterEnum<AnimatorUpdateMode>(
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
        TypeRegistry::Register<Animator, Behaviour>("Animator", [](TypeBuilder<Animator>& type) {
            type.Field("controller", &Animator::controller)
                .Field("speed", &Animator::speed)
                .Field("updateMode", &Animator::updateMode)
                .Method("StopPlayback", &Animator::StopPlayback);
        });
        return true;
    }();
    (void)once;
}

namespace {
// Scene files name "Animator" as soon as this file is linked in (anything using an
// animator links it); the system and the component call EnsureAnimTypes as well.
[[maybe_unused]] const bool registeredAtStartUp = (EnsureAnimTypes(), true);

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
    time_ = 0.0;
    stopped_ = false;
    firstAdvance_ = true;
    targets_.clear();
    ++generation_;
}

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
    if (bound_ != controller.get()) {
        const int i = controller ? controller->FindParameter(name) : -1;
        return i >= 0 && controller->parameters()[i].defaultValue;
    }
    const int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i];
}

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
    return state.speed != 0.0f ? length / std::abs(state.speed) : length;
}

float Animator::EffectiveSpeed() const {
    return speed * controller->states()[state_].speed;
}

void Animator::OnEnable() {
    EnsureAnimTypes();
    if (!registered_) {
        AnimatorSystem::Get().Register(*this);
        registered_ = true;
    }
    Bind();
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
    ++generation_;
    stopped_ = false;
    firstAdvance_ = true;
    const AnimatorState& s = controller->states()[state_];
    const double length = s.clip ? s.clip->length() : 0.0;
    const float t = std::clamp(std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f, 1.0f);
    time_ = (t == 0.0f && EffectiveSpeed() < 0.0f) ? length : t * length;
    if (s.loop && length > 0.0 && time_ >= length) time_ = std::fmod(time_, length);
    ResolveTargets();
    ApplyPose();
}

void Animator::ResolveTargets() {
    targets_.clear();
    const AnimationClip* clip = controller->states()[state_].clip.get();
    if (!clip) return;
    for (const AnimationCurve& curve : clip->curves()) {
        Transform* at = &transform();
        std::size_t begin = 0;
        while (at && begin < curve.path.size()) {
            std::size_t end = curve.path.find('/', begin);
            if (end == std::string::npos) end = curve.path.size();
            if (end > begin) at = at->Find(std::string_view(curve.path).substr(begin, end - begin));
            begin = end + 1;
        }
        targets_.emplace_back(at ? &at->gameObject() : nullptr);
        if (!at) {
            const std::string key = clip->name() + "|" + curve.path;
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(key);
                Log::Warning("Animator on '" + gameObject().name + "': clip " + clip->name() + " animates '" +
                             curve.path + "', which is not a child path of '" + gameObject().name +
                             "'; that curve is skipped");
            }
        }
    }
}

void Animator::ApplyPose() {
    const AnimationClip* clip = controller->states()[state_].clip.get();
    if (!clip) return;
    const unsigned generation = generation_;
    const auto& curves = clip->curves();
    AnimationKey key;
    for (std::size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        GameObject* target = targets_[i].get();
        if (!target) continue;
        const AnimationCurve& curve = curves[i];
        AnimationClip::Sample(curve, static_cast<float>(time_), key);
        switch (curve.property) {
            case AnimatedProperty::Position:
                target->transform().localPosition = key.vector;
                break;
            case AnimatedProperty::Rotation:
                target->transform().localRotation = key.number;
                break;
            case AnimatedProperty::Scale:
                target->transform().localScale = key.vector;
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                auto apply = [&](Color c) {
                    if (curve.property == AnimatedProperty::Alpha) {
                        c.a = key.number;
                        return c;
                    }
                    return key.color;
                };
                const std::vector<IColorTarget*> tints = target->GetComponents<IColorTarget>();
                for (IColorTarget* tint : tints)
                    tint->SetColor(apply(tint->GetColor()));
                // A sprite renderer that is not a colour target of its own is tinted directly.
                if (SpriteRenderer* sprite = target->GetComponent<SpriteRenderer>();
                    sprite && !dynamic_cast<IColorTarget*>(sprite)) {
                    sprite->color = apply(sprite->color);
                }
                break;
            }
            case AnimatedProperty::Sprite:
                if (SpriteRenderer* sprite = target->GetComponent<SpriteRenderer>())
                    sprite->sprite = key.sprite;
                break;
            case AnimatedProperty::Active:
                target->SetActive(key.flag);
                // Switching off this object (or an ancestor) ends the animator's pass.
                if (!IsAlive() || !isActiveAndEnabled() || generation != generation_) return;
                break;
        }
    }
}

bool Animator::FireEvent(const AnimationEvent& event) {
    const unsigned generation = generation_;
    Ref<Animator> self(this);
    if (gameObject().SendMessage(event.method) == 0) {
        Log::Error("Animator on '" + gameObject().name + "': clip event '" + event.method +
                   "' has no receiver (no component on the object registers a method of that name)");
    }
    return self && isActiveAndEnabled() && generation == generation_ && !stopped_;
}

// Fires the events met when the clip time moves from `from` to `to` (unwrapped: a looping
// clip may run past its end, or below 0 backwards). Forwards the window is (from, to],
// backwards [to, from); on the first advance after entering a state its start is included
// too, so an event at the entry time fires once. A looping clip's passes start at 0
// forwards and end at its length backwards, so an event at the loop seam fires once a pass.
bool Animator::FireEvents(double from, double to, bool loop, bool includeStart) {
    const AnimationClip* clip = controller->states()[state_].clip.get();
    if (!clip || clip->events().empty()) return true;
    const auto& events = clip->events();
    const double length = clip->length();
    const bool forward = to >= from;
    auto inWindow = [&](double at) {
        if (at == from) return includeStart;
        return forward ? (at > from && at <= to) : (at < from && at >= to);
    };
    long long firstPass = 0;
    long long lastPass = 0;
    if (loop) {
        if (forward) {
            lastPass = static_cast<long long>(std::floor(to / length));
            firstPass = std::max<long long>(0, lastPass - MAX_PASSES_PER_ADVANCE);
        } else {
            // One pass further down: reaching 0 exactly also meets the end of the pass before.
            firstPass = static_cast<long long>(std::floor(to / length)) - 1;
            firstPass = std::max<long long>(firstPass, -MAX_PASSES_PER_ADVANCE);
        }
    }
    if (forward) {
        for (long long pass = firstPass; pass <= lastPass; ++pass) {
            for (const AnimationEvent& e : events)
                if (inWindow(static_cast<double>(pass) * length + e.time) && !FireEvent(e)) return false;
        }
    } else {
        for (long long pass = lastPass; pass >= firstPass; --pass) {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inWindow(static_cast<double>(pass) * length + it->time) && !FireEvent(*it)) return false;
        }
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    // A controller assigned straight to the field starts in its default state.
    if (!Bind() || state_ < 0) Enter(controller->defaultState(), 0.0f);
    if (stopped_) return;
    const AnimatorState& state = controller->states()[state_];
    const double rate = EffectiveSpeed();
    if (rate == 0.0 || !(seconds > 0.0f)) {
        TakeTransitions(false);
        return;
    }
    const double length = state.clip ? state.clip->length() : 0.0;
    const bool loop = state.loop && length > 0.0;
    const bool forward = rate > 0.0;
    const bool first = firstAdvance_;
    firstAdvance_ = false;
    const unsigned generation = generation_;
    double from = time_;
    double to = from + static_cast<double>(seconds) * rate;
    bool passEnded = false;
    if (loop) {
        // A loop's time lies in [0, length) forwards and in (0, length] backwards.
        if (forward && from >= length) from = 0.0;
        if (!forward && from <= 0.0) from = length;
        to = from + static_cast<double>(seconds) * rate;
        passEnded = forward ? to >= length : to <= 0.0;
        time_ = to - std::floor(to / length) * length;
        if (time_ >= length) time_ = 0.0;  // rounding just below a whole pass
        if (!forward && time_ <= 0.0) time_ = length;
    } else {
        const bool atEnd = forward ? from >= length : from <= 0.0;
        // A state entered at its end still plays that end (a clip of length 0 ends at once).
        if (atEnd && !first) {
            TakeTransitions(false);
            return;
        }
        to = std::clamp(to, 0.0, length);
        passEnded = forward ? to >= length : to <= 0.0;
        time_ = to;
    }
    ApplyPose();
    if (!IsAlive() || !isActiveAndEnabled() || generation != generation_) return;
    if (!FireEvents(from, to, loop, first)) return;
    TakeTransitions(passEnded);
}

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
    if (taken->trigger >= 0) values_[taken->trigger] = false;
    Enter(taken->target, 0.0f);
}

}  // namespace eng
