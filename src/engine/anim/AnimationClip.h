#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace eng {

class Sprite;

// What a curve of a clip drives on its target object.
enum class AnimatedProperty {
    Position,  // local position (Vector3)
    Rotation,  // local rotation about z, degrees
    Scale,     // local scale (Vector3)
    Color,     // every colour target of the object (rgba)
    Alpha,     // the alpha of every colour target, rgb left alone
    Sprite,    // the object's SpriteRenderer sprite
    Active,    // the object's active flag
};

// Linear blends between neighbouring keys; Constant holds a key's value until the next.
// Sprite and active keys are always constant.
enum class Interpolation { Linear, Constant };

// One keyed value. Only the member of the curve's property is used.
struct AnimationKey {
    float time = 0.0f;    // seconds from the clip's start
    Vector3 vector;       // position, scale
    float number = 0.0f;  // rotation, alpha
    Color color;
    bool flag = false;  // active
    std::shared_ptr<Sprite> sprite;
};

struct AnimationCurve {
    // Child path below the animated object, names separated by '/': "" is the object
    // itself, "Body/Head" its child Body's child Head.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimationKey> keys;  // at least one, times non-decreasing
};

// At `time` the clip calls the registered method `method` on every component of the
// animated object that has one.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
};

// A keyframed animation read from assets/animations/<path>.json:
//   { "length": 1.0,
//     "curves": [ { "path": "Body/Head", "property": "position", "interpolation": "linear",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, ... ] } ],
//     "events": [ { "time": 0.5, "method": "Step" } ] }
// Properties: "position", "rotation", "scale", "color", "alpha", "sprite", "active";
// interpolation "linear" (the default) or "constant". "length" defaults to the last key or
// event time. Times and the length are seconds, 0 or more; scale keys lie within
// SCALE_RANGE, other numbers within WORLD_RANGE. Whether a clip loops is up to the controller state that
// plays it.
class AnimationClip {
  public:
    // Loaded once per path ("animations/demo/Bob" reads assets/animations/demo/Bob.json).
    // AssetNotFoundError when missing; SceneLoadError naming the file and the JSON path
    // when malformed.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path);
    // From parsed JSON; `file` names the source in errors.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, const std::string& file);
    static void ClearCache();

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const std::vector<AnimationCurve>& curves() const { return curves_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // The value of a curve at `time`, clamped to its first and last key.
    static void Sample(const AnimationCurve& curve, float time, AnimationKey& out);

  private:
    static std::shared_ptr<AnimationClip> Read(const nlohmann::json& document, const std::string& file);

    std::string name_;
    float length_ = 0.0f;
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace eng
