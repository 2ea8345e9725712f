#include <gtest/gtest.h>

#include <csignal>

#include "app/shared/CrashReport.hpp"
#include "app/shared/SignalSafeWriter.hpp"

namespace ff {
namespace {

// Death tests need fork(), which the browser build's suite (under node) lacks.
#if GTEST_HAS_DEATH_TEST
// Never returns: each call adds a frame until the stack is gone. The
// volatile frame keeps the compiler from folding the recursion into a loop.
[[gnu::noinline]] int UseUpTheStack(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (frame[0] == 0 && depth > 0x7ffff) return 0;  // unreachable before the stack ends
    return UseUpTheStack(depth + 1) + frame[0];
}

TEST(CrashReportDeathTest, AStackOverflowStillPrintsTheReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports crashes itself";
#endif
    EXPECT_EXIT(
        {
            InstallCrashReport("overflow-probe");
            UseUpTheStack(0);
        },
        ::testing::KilledBySignal(SIGSEGV),
        "overflow-probe: crashed with signal 11\n.*\\[0x[0-9a-f]+\\]");  // and a backtrace
}
#endif

TEST(SignalSafeWriter, WritesTextAndEveryIntegerInDecimal) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    SignalSafeWriter(pipeFds[1]).Text("at ").Number(0).Text(" ").Number(-42).Text(" ").Number(INT64_MIN);
    ::close(pipeFds[1]);
    char buffer[128] = {};
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    ASSERT_GT(got, 0);
    EXPECT_STREQ(buffer, "at 0 -42 -9223372036854775808");
}

}  // namespace
}  // namespace ff
