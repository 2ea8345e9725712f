#pragma once
// The three values the shop sells. A member's name is the store key of its
// level ("HealthLevel", ...): the names below are made from the members
// themselves, so renaming a member renames its key. The number of a member
// is also the index of its labels in the shop's view.

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

enum class UpradableValue : int32_t { HealthLevel = 0, SpeedLevel = 1, ForceLevel = 2 };

template <typename E>
struct EnumNames;

#define FF_UPRADABLE_VALUE(member) \
    std::pair<std::string_view, UpradableValue>(#member, UpradableValue::member)
template <>
struct EnumNames<UpradableValue> {
    static constexpr const char* name = "UpradableValue";
    // In ascending order of number.
    static constexpr std::pair<std::string_view, UpradableValue> values[] = {
        FF_UPRADABLE_VALUE(HealthLevel), FF_UPRADABLE_VALUE(SpeedLevel), FF_UPRADABLE_VALUE(ForceLevel)};
};
#undef FF_UPRADABLE_VALUE

// The member's name, which is the store key of its level; "" for a number that is no member.
constexpr std::string_view NameOf(UpradableValue value) {
    for (const auto& [name, member] : EnumNames<UpradableValue>::values)
        if (member == value) return name;
    return {};
}

// The member with this number, if there is one.
constexpr bool IsUpradableValue(int32_t number) {
    for (const auto& entry : EnumNames<UpradableValue>::values)
        if (static_cast<int32_t>(entry.second) == number) return true;
    return false;
}

// A price list per value: entry i is the price of the step from level i to i + 1.
using PriceMap = std::map<UpradableValue, std::vector<int32_t>>;

}  // namespace ff
