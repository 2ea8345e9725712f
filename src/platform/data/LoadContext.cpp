/*
 * Turns the state of a load into readable errors and resolves ids in the current scope.
 */
#include "platform/data/LoadContext.hpp"

namespace ff {

const char* JsonKind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// The elements "objects" and "2" give "/objects/2"; the document root gives "/".
std::string LoadContext::Path() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const std::string& p : path_)
        out += "/" + p;
    return out;
}

bool LoadContext::Fail(std::string_view message) {
    // The path is taken at the moment of the call, so Fail must run while the guards for the
    // faulty value still stand. Later failures on the way out leave the first message alone.
    if (error_.empty()) error_ = file_ + ": " + Path() + ": " + std::string(message);
    return false;
}

SceneObject* LoadContext::FindId(std::string_view id) const {
    // Having no scope looks the same to the caller as an unknown id.
    if (!scope_) return nullptr;
    const auto it = scope_->ids.find(id);
    return it == scope_->ids.end() ? nullptr : it->second;
}

}  // namespace ff
