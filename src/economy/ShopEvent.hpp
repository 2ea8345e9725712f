/*
 * Pairs the outcomes with their names as text, in a table built from the members themselves, so a
 * renamed member changes its text too.
 */
#pragma once
// The outcome of one purchase attempt in the shop.

#include <cstdint>
#include <string_view>
#include <utility>

namespace ff {

enum class ShopEvent : int32_t { Success = 0, NoMoney = 1, MaxLevel = 2 };

// Declared again in the header of the upgradable values; repeating the declaration is allowed, and
// both headers specialise it for their own enum.
template <typename E>
struct EnumNames;

#define FF_SHOP_EVENT(member) std::pair<std::string_view, ShopEvent>(#member, ShopEvent::member)
template <>
struct EnumNames<ShopEvent> {
    static constexpr const char* name = "ShopEvent";
    static constexpr std::pair<std::string_view, ShopEvent> values[] = {
        FF_SHOP_EVENT(Success), FF_SHOP_EVENT(NoMoney), FF_SHOP_EVENT(MaxLevel)};
};
#undef FF_SHOP_EVENT

constexpr std::string_view NameOf(ShopEvent value) {
    for (const auto& [name, member] : EnumNames<ShopEvent>::values)
        if (member == value) return name;
    // A number that is no member gives an empty view.
    return {};
}

}  // namespace ff
