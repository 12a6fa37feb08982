#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace eng {

// A trigger stays set until a transition that needs it is taken (or it is reset); a bool
// holds its value.
enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
};

// Taken when every condition holds: the trigger (if any) is set, every listed bool has its
// value, and with `atEnd` the state has just finished a pass of its clip.
struct AnimatorTransition {
    int target = -1;                          // index into states()
    int trigger = -1;                         // index into parameters(), or -1
    std::vector<std::pair<int, bool>> bools;  // parameter index, required value
    bool atEnd = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state holds still
    float speed = 1.0f;                         // times the animator's speed; negative plays backwards
    bool loop = true;
    std::vector<AnimatorTransition> transitions;  // tried in order
    // Bools given these values whenever the state is entered (by a transition or by Play):
    // a state shared by several others can then find its way back to the one it was
    // entered from, with "bools" conditions on its exits.
    std::vector<std::pair<int, bool>> setBools;  // parameter index, value
};

// A state machine read from assets/animations/<path>.json:
//   { "parameters": [ { "name": "Walk", "type": "trigger" },
//                     { "name": "IsIdle", "type": "bool", "default": false } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "animations/demo/Idle", "speed": 1, "loop": true,
//                   "transitions": [ { "to": "Walk", "trigger": "Walk" },
//                                    { "to": "Rest", "bools": { "IsIdle": true } },
//                                    { "to": "Idle", "atEnd": true } ],
//                   "setBools": { "IsIdle": true } } ],
//     "anyState": [ { "to": "Fall", "trigger": "Fall" } ] }
// "defaultState" defaults to the first state. Transitions under "anyState" are tried
// before the current state's own and never lead back into the state already playing.
class AnimatorController {
  public:
    // Loaded once per path, with its clips. AssetNotFoundError when missing; SceneLoadError
    // naming the file and the JSON path when it or one of its clips is malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        const std::string& file);
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }
    // -1 when there is none of that name.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

  private:
    static std::shared_ptr<AnimatorController> Read(const nlohmann::json& document, const std::string& file);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace eng
