/*
 * Sends one event of each kind through JsonLinesAnalytics to a temporary file, closes it, and
 * checks each line read back, both as text and as parsed JSON.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/file/JsonLinesAnalytics.hpp"

namespace ff {
namespace {

// Every kind of event is one line the JSON library reads back and would
// itself write exactly so (its key order, its number format).
TEST(JsonLinesAnalytics, EveryEventIsOneLineTheLibraryWouldWriteTheSame) {
    std::string path = (std::filesystem::temp_directory_path() / "ff-analytics-XXXXXX").string();
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    // Only the unique name is needed from here on, since the writer under test is given the path.
    close(fd);
    {
        JsonLinesAnalytics analytics(path);
        ASSERT_TRUE(analytics.IsOpen());
        EXPECT_TRUE(analytics.LevelStarted(3));
        EXPECT_TRUE(analytics.LevelComplete(-2, 150));
        // The ends of the int range; the lowest is written as a subtraction because 2147483648
        // alone does not fit an int.
        EXPECT_TRUE(analytics.LevelFailed(2147483647, -2147483647 - 1));
        EXPECT_TRUE(analytics.CustomEvent("Death", {{"LevelNum", "3"}}));
    }
    std::ifstream in(path);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // dump() without arguments writes sorted keys and no spaces, so another key order or a
        // stray blank fails here even though the line parses.
        EXPECT_EQ(line, event.dump());
        events.push_back(event);
    }
    std::filesystem::remove(path);
    // Fatal, because the checks below index four events.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["kind"], "LevelStarted");
    EXPECT_EQ(events[0]["level"], 3);
    EXPECT_FALSE(events[0].contains("score"));
    EXPECT_EQ(events[1]["kind"], "LevelComplete");
    EXPECT_EQ(events[1]["level"], -2);
    EXPECT_EQ(events[1]["score"], 150);
    EXPECT_EQ(events[2]["level"], 2147483647);
    EXPECT_EQ(events[2]["score"], -2147483647 - 1);
    EXPECT_EQ(events[3]["name"], "Death");
    EXPECT_EQ(events[3]["parameters"]["LevelNum"], "3");
    for (const auto& event : events)
        EXPECT_TRUE(event["time"].is_number_integer());
}

}  // namespace
}  // namespace ff
