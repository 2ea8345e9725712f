/*
 * Checks that SdlTestInput reads a JSON list of scripted steps into step records, and that it
 * refuses a bad file with a null result and a message naming the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/window/sdl/SdlTestInput.hpp"
#include "support/TempAssets.hpp"

namespace ff {
namespace {

std::unique_ptr<SdlTestInput> LoadText(const std::string& text, std::string& error) {
    test::TempAssets dir;
    // Write takes the name without its extension, while Load is given the full input.json.
    dir.Write("input", text);
    return SdlTestInput::Load(dir.Root() + "/input.json", error);
}

TEST(SdlTestInput, ReadsStepsWithCommentsAndNamesTheFaultOfABadFile) {
    std::string error;
    const auto input = LoadText(R"([{"frame": 2, "mouse": "down", "x": 10.7, "y": 20},  // a tap
                                    {"time": 0.5, "screenshot": "a.png"}, {"frame": 9, "quit": true}])",
                                error);
    ASSERT_NE(input, nullptr) << error;
    ASSERT_EQ(input->Steps().size(), 3u);
    // The fraction is cut off, not rounded: 10.7 gives 10, where rounding would give 11.
    EXPECT_EQ(input->Steps()[0].x, 10);
    EXPECT_EQ(input->Steps()[1].frame, 0);  // a timed step gets its frame when it comes
    EXPECT_TRUE(input->QuitsAfter(9));

    const struct {
        std::string text;
        std::string fault;
    } bad[] = {
        {"[{\"frame\": 1, \"quit\": true}", "not valid JSON"},
        {"{\"frame\": 1}", "expected a JSON list of steps"},
        {"[{\"frame\": 0, \"quit\": true}]", "/0: \"frame\" is a frame number from 1"},
        {"[{\"frame\": 1, \"quit\": true}, {\"frame\": 2, \"mouse\": \"drag\", \"x\": 1, \"y\": 1}]",
         "/1: \"mouse\" is"},
        // As deep as the loader refuses: a clear error rather than a walk of any depth.
        {"[" + std::string(200, '[') + std::string(200, ']') + "]", "nested deeper than 128 levels"},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(LoadText(c.text, error), nullptr) << c.text;
        // The error string is shared by all cases, but the expected texts differ, so a message
        // left over from the case before would not pass.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ff
