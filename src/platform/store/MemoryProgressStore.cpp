/*
 * Keeps progress in a map searched by string_view directly, so that a std::string is built only
 * when SetInt meets a new key.
 */
#include "platform/store/ProgressStore.hpp"

namespace ff {

int32_t MemoryProgressStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryProgressStore::SetInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

}  // namespace ff
