#pragma once
// The JSON library used for scenes, templates and configuration assets.

#include <nlohmann/json.hpp>

namespace ff {
using Json = nlohmann::json;

// Short description of a JSON value's kind for error messages.
const char* JsonKind(const Json& value);
}  // namespace ff
