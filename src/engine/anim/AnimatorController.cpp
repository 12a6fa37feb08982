/*
 * Builds animator controllers from JSON and shares one finished copy per path. Load looks in a
 * mutex-guarded cache and, on a miss, parses the file and hands it to FromJson, which runs Read
 * and turns JSON library exceptions into SceneLoadError. Read replaces names with indexes, so its
 * order matters: parameters, then all state names, then state details, which refer to both.
 * PathScope objects add the current key or index to the context while they live, and the lines
 * after a ctx.Fail count on it not returning.
 */
#include "engine/anim/AnimatorController.h"

#include <mutex>

#include "engine/anim/AnimJson.h"
#include "engine/core/JsonDocument.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {

namespace {

using anim_json::ExpectObject;
using anim_json::ReadKey;

// Null means the key is absent, which callers take as an empty section; a JSON null under the key
// is not an array and fails. The pointer leads into `object`, so it is good only while the
// document lives.
const nlohmann::json* ListAt(const nlohmann::json& object, const char* key, ReadContext& ctx) {
    const auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
        PathScope at(ctx, key);
        ctx.Fail(std::string("expected a list, got ") + JsonKindName(*it));
    }
    return &*it;
}

// A function-local static is built on first use, so a Load during another file's static
// initialization still finds a working mutex.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// std::less<> lets find take a string_view without building a string. The map holds owning
// pointers, so a controller nobody uses stays in memory until ClearCache.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

}  // namespace

// Compares whole names, case included. During Read it sees only the states appended so far, which
// is what makes the duplicate check there work.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                 const std::string& file) {
    try {
        return Read(document, file);
    } catch (const nlohmann::json::exception& e) {
        // The last net: a JSON exception past every check is still this file's error.
        throw SceneLoadError(file, "", std::string("unreadable value (") + e.what() + ")");
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Read(const nlohmann::json& document,
                                                             const std::string& file) {
    ReadContext ctx(file);
    ExpectObject(document, ctx, {"parameters", "defaultState", "states", "anyState"});
    auto controller = std::make_shared<AnimatorController>();
    // Provisional: Load replaces it with the path without ".json", while a direct FromJson caller
    // keeps `file` as the name.
    controller->name_ = file;

    if (const nlohmann::json* list = ListAt(document, "parameters", ctx)) {
        PathScope at(ctx, "parameters");
        for (std::size_t i = 0; i < list->size(); ++i) {
            PathScope atParameter(ctx, i);
            const nlohmann::json& p = (*list)[i];
            ExpectObject(p, ctx, {"name", "type", "default"});
            AnimatorParameter parameter;
            ReadKey(p, "name", parameter.name, ctx, true);
            // The new parameter is not in the list yet, so a match here is an earlier one. Unique
            // names keep each name tied to one index.
            if (parameter.name.empty() || controller->FindParameter(parameter.name) >= 0) {
                PathScope atName(ctx, "name");
                ctx.Fail(parameter.name.empty()
                             ? "the name is empty"
                             : "a second parameter named '" + ClipText(parameter.name) + "'");
            }
            std::string type;
            ReadKey(p, "type", type, ctx, true);
            if (type == "bool") {
                parameter.type = AnimatorParameterType::Bool;
                ReadKey(p, "default", parameter.defaultValue, ctx);
            } else if (type == "trigger") {
                parameter.type = AnimatorParameterType::Trigger;
                // Tests for the key itself, so even "default": false is refused on a trigger.
                if (p.contains("default")) {
                    PathScope atDefault(ctx, "default");
                    ctx.Fail("a trigger has no default");
                }
            } else {
                PathScope atType(ctx, "type");
                ctx.Fail("unknown parameter type '" + ClipText(type) + "' (bool or trigger)");
            }
            controller->parameters_.push_back(std::move(parameter));
        }
    }

    const nlohmann::json* states = ListAt(document, "states", ctx);
    // The loops below dereference `states` unchecked, and defaultState_ starts at 0, so both
    // depend on this check.
    if (!states || states->empty()) ctx.Fail("a controller needs at least one entry in \"states\"");
    // Names first, so transitions may lead to states listed after them.
    {
        PathScope at(ctx, "states");
        for (std::size_t i = 0; i < states->size(); ++i) {
            PathScope atState(ctx, i);
            const nlohmann::json& s = (*states)[i];
            ExpectObject(s, ctx, {"name", "clip", "speed", "loop", "transitions", "setBools"});
            AnimatorState state;
            ReadKey(s, "name", state.name, ctx, true);
            if (state.name.empty() || controller->FindState(state.name) >= 0) {
                PathScope atName(ctx, "name");
                ctx.Fail(state.name.empty() ? "the name is empty"
                                            : "a second state named '" + ClipText(state.name) + "'");
            }
            // Appended for each entry in list order, so states_[i] belongs to entry i of the JSON
            // list; the second pass over the states relies on that.
            controller->states_.push_back(std::move(state));
        }
    }

    // {"name": value, ...} under `key` of `object`, each name a bool parameter.
    auto readBools = [&](const nlohmann::json& object, const char* key,
                         std::vector<std::pair<int, bool>>& out) {
        const auto bools = object.find(key);
        if (bools == object.end()) return;
        PathScope atBools(ctx, key);
        if (!bools->is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(*bools));
        for (const auto& [name, value] : bools->items()) {
            PathScope atBool(ctx, name);
            const int index = controller->FindParameter(name);
            // The index is tested first because -1 must not reach parameters_[index].
            if (index < 0 || controller->parameters_[index].type != AnimatorParameterType::Bool)
                ctx.Fail("no bool parameter named '" + ClipText(name) + "'");
            bool given = false;
            FieldTraits<bool>::Read(value, given, ctx);
            // With parameters Walk (trigger) and IsIdle (bool), { "IsIdle": true } is stored as
            // the pair (1, true).
            out.emplace_back(index, given);
        }
    };

    auto readTransitions = [&](const nlohmann::json& list, std::vector<AnimatorTransition>& out) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            PathScope at(ctx, i);
            const nlohmann::json& t = list[i];
            ExpectObject(t, ctx, {"to", "trigger", "bools", "atEnd"});
            AnimatorTransition transition;
            std::string to;
            ReadKey(t, "to", to, ctx, true);
            // All states are named by now, so a target may be a later state or the state itself.
            transition.target = controller->FindState(to);
            if (transition.target < 0) {
                PathScope atTo(ctx, "to");
                ctx.Fail("no state named '" + ClipText(to) + "'");
            }
            std::string trigger;
            // Without a "trigger" key the index stays -1, which stands for no trigger condition.
            if (ReadKey(t, "trigger", trigger, ctx)) {
                transition.trigger = controller->FindParameter(trigger);
                if (transition.trigger < 0 ||
                    controller->parameters_[transition.trigger].type != AnimatorParameterType::Trigger) {
                    PathScope atTrigger(ctx, "trigger");
                    ctx.Fail("no trigger parameter named '" + ClipText(trigger) + "'");
                }
            }
            readBools(t, "bools", transition.bools);
            ReadKey(t, "atEnd", transition.atEnd, ctx);
            // With no condition at all, nothing would hold the transition back. An empty "bools"
            // object or "atEnd": false does not count as a condition.
            if (transition.trigger < 0 && transition.bools.empty() && !transition.atEnd)
                ctx.Fail("a transition needs a \"trigger\", \"bools\" or \"atEnd\"");
            out.push_back(std::move(transition));
        }
    };

    {
        PathScope at(ctx, "states");
        for (std::size_t i = 0; i < states->size(); ++i) {
            PathScope atState(ctx, i);
            const nlohmann::json& s = (*states)[i];
            // No state is appended after the first pass, so this reference cannot be invalidated
            // by the vector growing.
            AnimatorState& state = controller->states_[i];
            std::string clip;
            // A missing or null "clip" leaves state.clip null, which is a valid state that holds
            // still; null is caught before ReadKey is asked for a string.
            if (const auto c = s.find("clip");
                c != s.end() && !c->is_null() && ReadKey(s, "clip", clip, ctx)) {
                PathScope atClip(ctx, "clip");
                try {
                    state.clip = AnimationClip::Load(clip);
                } catch (const std::exception& e) {
                    // Reports the clip's own message at this state's "clip" key, so the error also
                    // tells which state asked for it.
                    ctx.Fail(e.what());
                }
            }
            // Signed: a negative speed plays the clip backwards. Finite and within
            // WORLD_RANGE like every number read.
            ReadKey(s, "speed", state.speed, ctx);
            ReadKey(s, "loop", state.loop, ctx);
            readBools(s, "setBools", state.setBools);
            if (const nlohmann::json* list = ListAt(s, "transitions", ctx)) {
                PathScope atTransitions(ctx, "transitions");
                readTransitions(*list, state.transitions);
            }
        }
    }
    if (const nlohmann::json* list = ListAt(document, "anyState", ctx)) {
        PathScope at(ctx, "anyState");
        readTransitions(*list, controller->anyState_);
    }
    std::string defaultState;
    // When the key is absent, defaultState_ keeps 0, the first state.
    if (ReadKey(document, "defaultState", defaultState, ctx)) {
        controller->defaultState_ = controller->FindState(defaultState);
        if (controller->defaultState_ < 0) {
            PathScope at(ctx, "defaultState");
            ctx.Fail("no state named '" + ClipText(defaultState) + "'");
        }
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    {
        std::lock_guard lock(CacheMutex());
        // The lock ends with this block, so reading and parsing a file does not hold up other
        // threads' lookups.
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    const std::string file = std::string(path) + ".json";
    std::shared_ptr<AnimatorController> controller =
        FromJson(SceneBuilder::Parse(ReadAnimationFile(file), file), file);
    controller->name_ = std::string(path);
    std::lock_guard lock(CacheMutex());
    // Two threads may miss together and both build the controller; emplace keeps the first one
    // stored and both callers get that one. A failed load throws before this point, so nothing is
    // cached and the next call tries again.
    return Cache().emplace(std::string(path), std::move(controller)).first->second;
}

// Drops only the cache's references: controllers held elsewhere live on, and a later Load of the
// same path builds a separate object.
void AnimatorController::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace eng
