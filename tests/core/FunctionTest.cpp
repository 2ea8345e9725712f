#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/core/Function.hpp"

namespace ff {
namespace {

// Counts the callables alive, so a copy, a move or an end that loses or
// doubles one shows; `padding` makes it too large to keep inside.
template <size_t kPadding>
struct CountedCall {
    std::shared_ptr<int> alive;
    std::array<char, kPadding> padding{};
    int calls = 0;
    int operator()(int x) { return x + ++calls; }
};

template <typename Callable>
void ExpectValueSemantics(const char* what) {
    SCOPED_TRACE(what);
    const auto alive = std::make_shared<int>(0);
    {
        Function<int(int)> f = Callable{alive};
        EXPECT_EQ(alive.use_count(), 2);
        EXPECT_EQ(f(10), 11);
        Function<int(int)> copy = f;  // a copy of the callable with its state so far
        EXPECT_EQ(alive.use_count(), 3);
        EXPECT_EQ(copy(10), 12);
        EXPECT_EQ(f(10), 12);
        Function<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(alive.use_count(), 3);
        EXPECT_EQ(moved(0), 3);
        copy = moved;  // the old target goes
        EXPECT_EQ(alive.use_count(), 3);
        copy = nullptr;
        EXPECT_FALSE(copy);
        EXPECT_EQ(alive.use_count(), 2);
    }
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(FunctionTest, CallsCopiesMovesAndEndsItsCallableOnceInsideOrOnTheHeap) {
    ExpectValueSemantics<CountedCall<1>>("kept inside");
    ExpectValueSemantics<CountedCall<256>>("kept on the heap");
}

TEST(FunctionTest, EmptyUnlessGivenACallable) {
    int (*none)(int) = nullptr;
    EXPECT_FALSE(Function<int(int)>());
    EXPECT_FALSE(Function<int(int)>(nullptr));
    EXPECT_FALSE(Function<int(int)>(none));
    const Function<std::string(const std::string&)> twice = [](const std::string& s) { return s + s; };
    EXPECT_EQ(twice("ab"), "abab");
}

}  // namespace
}  // namespace ff
