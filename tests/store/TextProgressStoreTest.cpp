// Saved progress over a text storage (the browser build's localStorage).

#include "platform/store/TextProgressStore.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/analytics/StoredAnalyticsLog.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/TextStorage.hpp"

namespace ff {
namespace {

// The storage name of the progress itself; a damaged text is kept under a name that begins with
// it.
constexpr const char* kName = "fistfight.progress";

// The names of the storage other than the progress itself.
std::vector<std::string> AsideNames(const MemoryTextStorage& storage) {
    std::vector<std::string> names;
    for (const auto& [name, text] : storage.Texts())
        if (name != kName) names.push_back(name);
    return names;
}

TEST(TextProgressStore, WritesSurviveReopeningAndAbsentKeysReadZero) {
    MemoryTextStorage storage;
    RecordingLog log;
    {
        auto store = TextProgressStore::Open(storage, kName, log);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Money"), 0);
        store->SetInt("Money", 120);
        store->SetInt("Tutorial", 1);
        store->SetInt("Money", -7);
    }
    // The first store is gone by now, so these values can come only from the storage.
    auto reopened = TextProgressStore::Open(storage, kName, log);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Money"), -7);
    EXPECT_EQ(reopened->GetInt("Tutorial"), 1);
    EXPECT_EQ(reopened->GetInt("Coins"), 0);
    // Money was written twice but is one key, and reading the absent Coins did not create another.
    EXPECT_EQ(reopened->All().size(), 2u);
    // Opening an empty storage and reading absent keys are normal and log nothing.
    EXPECT_TRUE(log.Lines().empty());

    reopened->Clear();
    // A newly opened store is empty too, so Clear reached the storage and not just the values in
    // memory.
    EXPECT_TRUE(TextProgressStore::Open(storage, kName, log)->All().empty());
}

TEST(TextProgressStore, DamagedOrForeignTextIsKeptAsideAndPlayStartsEmpty) {
    // Each text fails in its own way: cut short, not JSON, not an object, another format name,
    // another version, no values, a string as value, a number one above the 32-bit maximum of
    // 2147483647, and a fraction.
    const std::string cases[] = {
        "{\"format\": \"fistfight-progress\", \"version\": 1, \"values\": {\"Money\": 5",  // cut short
        "Money=5",
        "[1, 2, 3]",
        "{\"format\": \"someone-else\", \"values\": {}}",
        "{\"format\": \"fistfight-progress\", \"version\": 2, \"values\": {}}",
        "{\"format\": \"fistfight-progress\", \"version\": 1}",
        "{\"format\": \"fistfight-progress\", \"version\": 1, \"values\": {\"Money\": \"5\"}}",
        "{\"format\": \"fistfight-progress\", \"version\": 1, \"values\": {\"Money\": 2147483648}}",
        "{\"format\": \"fistfight-progress\", \"version\": 1, \"values\": {\"Money\": 1.5}}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        MemoryTextStorage storage;
        storage.Write(kName, text);
        RecordingLog log;
        auto store = TextProgressStore::Open(storage, kName, log);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->All().empty());

        const std::vector<std::string> aside = AsideNames(storage);
        ASSERT_EQ(aside.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(aside[0].rfind(std::string(kName) + ".corrupt-", 0), 0u);
        EXPECT_EQ(storage.Read(aside[0]), text);  // kept exactly as found
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("kept it as \"" + aside[0] + "\""), std::string::npos);

        // The fresh start is stored, so the next load neither complains nor sets anything aside.
        store->SetInt("Money", 3);
        // A separate log, because the first one already holds the error from setting the text
        // aside.
        RecordingLog next;
        EXPECT_EQ(TextProgressStore::Open(storage, kName, next)->GetInt("Money"), 3);
        EXPECT_TRUE(next.Lines().empty());
        EXPECT_EQ(AsideNames(storage).size(), 1u);
    }
}

TEST(TextProgressStore, DamagedTextThatCannotBeKeptAsideIsLeftAlone) {
    MemoryTextStorage storage;
    storage.Write(kName, "garbage");
    // Only writing fails from here on: the text can still be read, as the check after the opening
    // shows.
    storage.SetFailing(true);
    RecordingLog log;
    // No store is returned, since an empty one could overwrite the only copy of the damaged text
    // at its next write.
    EXPECT_FALSE(TextProgressStore::Open(storage, kName, log));
    EXPECT_EQ(storage.Read(kName), "garbage");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("cannot be kept aside"), std::string::npos);
}

TEST(TextProgressStore, ARefusedWriteIsLoggedAndTheValueKeptForThisRun) {
    MemoryTextStorage storage;
    RecordingLog log;
    auto store = TextProgressStore::Open(storage, kName, log);
    store->SetInt("Money", 1);
    EXPECT_FALSE(store->WritesRefused());
    storage.SetFailing(true);
    store->SetInt("Money", 9);
    // The refused 9 replaces the 1 for this run, although the storage did not take it.
    EXPECT_EQ(store->GetInt("Money"), 9);
    EXPECT_TRUE(store->WritesRefused());
    storage.SetFailing(false);
    store->SetInt("Money", 10);
    EXPECT_TRUE(store->WritesRefused()) << "a refusal is remembered: the player was told once for the run";
    // Three writes but one line: the 1 before the failure and the 10 after it were stored without
    // a message.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Cannot save progress key \"Money\" (the storage refused the write)");
}

TEST(TextProgressStore, TwoPagesWritingDifferentKeysKeepBoth) {
    MemoryTextStorage storage;
    RecordingLog log;
    auto first = TextProgressStore::Open(storage, kName, log);
    // Both stores are opened while the storage is still empty, so neither has seen the other's
    // key. If the second write put down only what its own store knew at opening, Money would be
    // lost.
    auto second = TextProgressStore::Open(storage, kName, log);
    first->SetInt("Money", 50);
    second->SetInt("HealthLevel", 2);
    auto reopened = TextProgressStore::Open(storage, kName, log);
    EXPECT_EQ(reopened->GetInt("Money"), 50);
    EXPECT_EQ(reopened->GetInt("HealthLevel"), 2);
}

TEST(StoredAnalyticsLog, KeepsTheNewestLinesAndEchoesEach) {
    MemoryTextStorage storage;
    RecordingLog echo;
    // The limit of 3 applies to the lines kept in the storage, not to the echo.
    StoredAnalyticsLog analytics(storage, "fistfight.analytics", 3, echo);
    for (int level = 1; level <= 5; ++level)
        EXPECT_TRUE(analytics.LevelStarted(level));
    EXPECT_TRUE(analytics.CustomEvent("Death", {{"LevelNum", "5"}}));

    // Six events were logged: levels 1 to 5 and then Death. The three newest are levels 4 and 5
    // and Death, so level 3 is the last one to have been dropped.
    const std::string text = storage.Read("fistfight.analytics").value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.find("\"level\":3"), std::string::npos);
    EXPECT_NE(text.find("\"level\":4"), std::string::npos);
    EXPECT_NE(text.find("\"name\":\"Death\""), std::string::npos);
    // The echo has a line for each of the six events, including the three that the storage no
    // longer holds.
    ASSERT_EQ(echo.Lines().size(), 6u);
    EXPECT_EQ(echo.Lines()[0].text.rfind("analytics: {", 0), 0u);

    storage.SetFailing(true);
    // The caller learns of a refused write from the return value.
    EXPECT_FALSE(analytics.LevelFailed(5));
}

}  // namespace
}  // namespace ff
