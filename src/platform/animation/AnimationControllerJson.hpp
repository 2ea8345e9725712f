#pragma once
// Reads an AnimationController asset:
//
// {
//   "type": "AnimationController",
//   "parameters": [{"name": "SpeedX", "type": "float", "default": 0}, {"name": "Idle", "type": "trigger"}],
//   "defaultState": "Idle",                      // optional, else the first state
//   "states": [{"name": "Walk", "length": 0.6, "loop": true, "speed": 1,
//               "tracks": [{"target": "LegL", "property": "rotation",
//                           "keys": [{"time": 0, "value": [30, 0, 0]}, {"time": 0.3, "value": [-30, 0,
//                           0]}]}]}],
//   "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"float": "SpeedX", "greater": 0.1}]},
//                   {"from": "*", "to": "Hurt", "conditions": [{"trigger": "Hurt"}], "canEnterSelf": true},
//                   {"from": "Punch", "to": "Idle", "exitTime": 1}]
// }
//
// Properties: "position" and "rotation" take [x, y, z], "scale" [x, y, z] or
// one number, "alpha" a number in 0..1. A transition from "*" leaves any state.
// Unknown fields are errors, so a misspelt one never silently does nothing.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/animation/AnimationController.hpp"

namespace ff {

// On failure returns false and sets `error` to "<JSON path>: expected ...";
// `out` is then left as it was.
bool AnimationControllerFromJson(const nlohmann::json& document, AnimationController& out,
                                 std::string& error);

}  // namespace ff
