/*
 * Turns an animation's JSON into a checked clip and evaluates its curves. Load looks in a cache by
 * path, then reads and parses the text and passes it through FromJson to Read, which calls
 * ReadCurve for each curve. Reading establishes what Sample relies on without checking: a curve
 * has at least one key, and key times never decrease. Errors go through a ReadContext, where
 * nested PathScope objects track the place in the document. The mutex covers the cache alone, not
 * the reading.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/anim/AnimJson.h"
#include "engine/core/JsonDocument.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {

namespace {

using anim_json::ExpectObject;
using anim_json::ReadKey;

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// A new property needs an entry here, a case in ReadValue and its name in the error message of
// ReadCurve, which is written out by hand.
constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},       {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},       {"sprite", AnimatedProperty::Sprite},
    {"active", AnimatedProperty::Active},
};

// Seconds from the clip's start: finite, 0 or more (NON_NEGATIVE_RANGE).
float ReadTime(const nlohmann::json& object, ReadContext& ctx) {
    float time = 0.0f;
    RangeScope range(ctx, NON_NEGATIVE_RANGE);
    ReadKey(object, "time", time, ctx, true);
    return time;
}

void ReadValue(const nlohmann::json& value, AnimatedProperty property, AnimationKey& key, ReadContext& ctx) {
    switch (property) {
        case AnimatedProperty::Position:
            FieldTraits<Vector3>::Read(value, key.vector, ctx);
            break;
        case AnimatedProperty::Scale: {
            RangeScope range(ctx, SCALE_RANGE);
            FieldTraits<Vector3>::Read(value, key.vector, ctx);
            break;
        }
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Alpha:
            FieldTraits<float>::Read(value, key.number, ctx);
            break;
        case AnimatedProperty::Color:
            FieldTraits<Color>::Read(value, key.color, ctx);
            break;
        case AnimatedProperty::Sprite:
            FieldTraits<std::shared_ptr<Sprite>>::Read(value, key.sprite, ctx);
            break;
        case AnimatedProperty::Active:
            FieldTraits<bool>::Read(value, key.flag, ctx);
            break;
    }
}

// The property has to be known before the keys, since it decides how each value is parsed. The
// code counts on Fail not returning: `found` and `keys` are dereferenced right after their checks.
AnimationCurve ReadCurve(const nlohmann::json& json, ReadContext& ctx) {
    ExpectObject(json, ctx, {"path", "property", "interpolation", "keys"});
    AnimationCurve curve;
    ReadKey(json, "path", curve.path, ctx);
    std::string property;
    ReadKey(json, "property", property, ctx, true);
    const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                     [&](const PropertyName& p) { return property == p.name; });
    if (found == std::end(kProperties)) {
        PathScope at(ctx, "property");
        ctx.Fail("unknown property '" + ClipText(property) +
                 "' (one of: position, rotation, scale, color, alpha, sprite, active)");
    }
    curve.property = found->property;
    std::string interpolation = "linear";
    ReadKey(json, "interpolation", interpolation, ctx);
    if (interpolation == "linear") {
        curve.interpolation = Interpolation::Linear;
    } else if (interpolation == "constant") {
        curve.interpolation = Interpolation::Constant;
    } else {
        PathScope at(ctx, "interpolation");
        ctx.Fail("unknown interpolation '" + ClipText(interpolation) + "' (linear or constant)");
    }
    // The blend in Sample writes neither the sprite nor the flag, so these curves must take its
    // constant branch even when the file says linear.
    if (curve.property == AnimatedProperty::Sprite || curve.property == AnimatedProperty::Active)
        curve.interpolation = Interpolation::Constant;

    const auto keys = json.find("keys");
    if (keys == json.end()) ctx.Fail("missing \"keys\"");
    PathScope atKeys(ctx, "keys");
    if (!keys->is_array() || keys->empty()) ctx.Fail("expected a list of at least one key");
    for (std::size_t i = 0; i < keys->size(); ++i) {
        PathScope at(ctx, i);
        const nlohmann::json& k = (*keys)[i];
        ExpectObject(k, ctx, {"time", "value"});
        AnimationKey key;
        key.time = ReadTime(k, ctx);
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2 s, a sample at 1 s
        // takes the second key at 1 s.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            PathScope atTime(ctx, "time");
            ctx.Fail("keys must be in time order");
        }
        const auto value = k.find("value");
        if (value == k.end()) ctx.Fail("missing \"value\"");
        PathScope atValue(ctx, "value");
        ReadValue(*value, curve.property, key, ctx);
        curve.keys.push_back(std::move(key));
    }
    return curve;
}

// A function-local static is built on first use, so a clip loaded during static initialisation
// still finds the mutex, and likewise the cache, ready.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::string ReadAnimationFile(const std::string& file) {
    if (!Resources::Find(file)) throw AssetNotFoundError("animation file not found: " + ClipText(file), file);
    return Resources::LoadFile(file);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& document,
                                                       const std::string& file) {
    try {
        return Read(document, file);
    } catch (const nlohmann::json::exception& e) {
        // The last net: a JSON exception past every check is still this file's error.
        throw SceneLoadError(file, "", std::string("unreadable value (") + e.what() + ")");
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const nlohmann::json& document, const std::string& file) {
    ReadContext ctx(file);
    ExpectObject(document, ctx, {"length", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = file;
    float latest = 0.0f;
    if (const auto curves = document.find("curves"); curves != document.end()) {
        PathScope at(ctx, "curves");
        if (!curves->is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKindName(*curves));
        for (std::size_t i = 0; i < curves->size(); ++i) {
            PathScope atCurve(ctx, i);
            clip->curves_.push_back(ReadCurve((*curves)[i], ctx));
            // ReadCurve rejects an empty key list, so back() is valid, and as the keys are in time
            // order it is the curve's latest.
            latest = std::max(latest, clip->curves_.back().keys.back().time);
        }
    }
    if (const auto events = document.find("events"); events != document.end()) {
        PathScope at(ctx, "events");
        if (!events->is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKindName(*events));
        for (std::size_t i = 0; i < events->size(); ++i) {
            PathScope atEvent(ctx, i);
            const nlohmann::json& e = (*events)[i];
            ExpectObject(e, ctx, {"time", "method"});
            AnimationEvent event;
            event.time = ReadTime(e, ctx);
            ReadKey(e, "method", event.method, ctx, true);
            if (event.method.empty()) {
                PathScope atMethod(ctx, "method");
                ctx.Fail("the method name is empty");
            }
            latest = std::max(latest, event.time);
            clip->events_.push_back(std::move(event));
        }
    }
    // Preset to the latest time, which stays when "length" is absent. With a last key at 1 s, a
    // length of 1.5 leaves half a second in which that key's value holds, while 0.8 is an error.
    clip->length_ = latest;
    RangeScope lengthRange(ctx, NON_NEGATIVE_RANGE);
    if (ReadKey(document, "length", clip->length_, ctx)) {
        PathScope at(ctx, "length");
        if (clip->length_ < latest) {
            ctx.Fail("the length is shorter than the last key or event (" + std::to_string(latest) + " s)");
        }
    }
    // Events may stand in any order in the file; the stable sort keeps those with equal times in
    // the order written.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// The lock is released while the file is read, so two threads may both build the same clip;
// emplace keeps the first and both callers get that one. A load that throws stores nothing, so the
// next call tries again.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path) {
    {
        std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    const std::string file = std::string(path) + ".json";
    const std::string text = ReadAnimationFile(file);
    std::shared_ptr<AnimationClip> clip = FromJson(SceneBuilder::Parse(text, file), file);
    // Replaces the file name that Read stored, which ends in ".json": Animation matches the part
    // after the last slash, and that has to be "BobIdle", not "BobIdle.json".
    clip->name_ = std::string(path);
    std::lock_guard lock(CacheMutex());
    return Cache().emplace(std::string(path), std::move(clip)).first->second;
}

// Clips still held elsewhere live on, but a later Load of the same path makes a new object, which
// Animation, comparing pointers, treats as a different clip.
void AnimationClip::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

void AnimationClip::Sample(const AnimationCurve& curve, float time, AnimationKey& out) {
    const auto& keys = curve.keys;
    // First key later than `time`; the one before it holds (or starts the blend).
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    if (next == keys.begin()) {
        out = keys.front();
        return;
    }
    const AnimationKey& from = *(next - 1);
    if (next == keys.end() || curve.interpolation == Interpolation::Constant) {
        out = from;
        return;
    }
    const AnimationKey& to = *next;
    // A key of 0 at 0 s and one of 10 at 2 s, sampled at 0.5 s, give t = 0.25 and the number 2.5.
    const float t = (time - from.time) / (to.time - from.time);  // to.time > from.time here
    out.time = time;
    out.vector = from.vector + (to.vector - from.vector) * t;
    // Angles blend as plain numbers: from 350 to 10 degrees the value runs back through 180, not
    // across 360.
    out.number = from.number + (to.number - from.number) * t;
    out.color = Color::Lerp(from.color, to.color, t);
}

}  // namespace eng
