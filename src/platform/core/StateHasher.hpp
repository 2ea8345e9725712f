#pragma once
// A 64-bit running hash (FNV-1a) of plain values, for comparing the state of
// two runs that must be the same bit for bit. Floats are hashed by their
// bits, so 0.1f and 0.1f + 1 ulp differ, as they would in the next frame.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Quat.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/core/Vec3.hpp"

namespace ff {

class StateHasher;

template <typename V>
struct IsStateHashable
    : std::bool_constant<std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, Vec2> ||
                         std::is_same_v<V, Vec3> || std::is_same_v<V, Quat> || std::is_same_v<V, Rgba> ||
                         std::is_same_v<V, std::string>> {};
template <typename U>
struct IsStateHashable<std::vector<U>> : IsStateHashable<U> {};

class StateHasher {
  public:
    uint64_t Value() const { return hash_; }

    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }

    template <typename V>
    requires std::is_arithmetic_v<V> || std::is_enum_v<V>
    void Add(V value) {
        if constexpr (std::is_same_v<V, bool>) {
            const unsigned char b = value ? 1 : 0;
            Bytes(&b, 1);
        } else {
            Bytes(&value, sizeof value);
        }
    }
    void Add(std::string_view text) {
        Add(static_cast<uint64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Add(const std::string& text) { Add(std::string_view(text)); }
    void Add(Vec2 v) { AddFloats(v.x, v.y); }
    void Add(Vec3 v) { AddFloats(v.x, v.y, v.z); }
    void Add(const Quat& q) { AddFloats(q.x, q.y, q.z, q.w); }
    void Add(const Rgba& c) { AddFloats(c.r, c.g, c.b, c.a); }
    template <typename U>
    void Add(const std::vector<U>& items) {
        Add(static_cast<uint64_t>(items.size()));
        for (const U& item : items)
            Add(item);
    }

  private:
    template <typename... F>
    void AddFloats(F... values) {
        (Add(values), ...);
    }

    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace ff
