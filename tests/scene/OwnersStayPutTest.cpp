// The owners of an asset database whose address scene builders keep can be
// neither copied nor moved, so a test or a tool cannot leave a world with
// builders pointing at a database that moved away.

#include <type_traits>

#include "app/shared/GameSession.hpp"
#include "platform/data/AssetDatabase.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {

template <typename T>
constexpr bool kStaysPut = !std::is_copy_constructible_v<T> && !std::is_move_constructible_v<T> &&
                           !std::is_copy_assignable_v<T> && !std::is_move_assignable_v<T>;

static_assert(kStaysPut<TestWorld>);
static_assert(kStaysPut<GameSession>);
static_assert(kStaysPut<AssetDatabase>);

}  // namespace ff
