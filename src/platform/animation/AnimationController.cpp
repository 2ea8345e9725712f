/*
 * Finds states and parameters by a linear search for the exact name; with duplicate names the
 * first entry wins.
 */
#include "platform/animation/AnimationController.hpp"

namespace ff {

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace ff
