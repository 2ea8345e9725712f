/*
 * Turns the simulator's command line into SimSettings and supplies its help text. The arguments
 * are read once from left to right into a local copy, and the combinations are checked after the
 * last one. The caller's settings are replaced only when all of that passed, so Help and Error
 * leave them as they were. An option given twice keeps its last value.
 */
#include "app/shared/SimOptions.hpp"

namespace ff {

// The default scene is taken from a fresh SimSettings and follows the struct; the other defaults
// are plain text here and have to be edited together with it.
std::string SimUsage(std::string_view program) {
    return "Usage: " + std::string(program) +
           " [options]\n"
           "Plays whole fights headless: a seeded random player presses and lets go on the\n"
           "punch area, the opponent is its AI. Prints wins, mean fight length, hits, damage\n"
           "per hit and knockouts of each side, and the timeouts.\n"
           "  --fights N        how many fights (default 20)\n"
           "  --seed S          seed of the run; the same seed plays the same fights (default 1)\n"
           "  --scene NAME      the fight scene (default " +
           SimSettings{}.scene +
           ")\n"
           "  --config KEY      the opponent's AIConfig asset instead of the scene's (configs/ai/Brawler)\n"
           "  --time-limit S    seconds after which a fight is a timeout (default 90)\n"
           "  --bot STYLE       mixed (presses, taps, holds, sometimes drags sideways; the default)\n"
           "                    or plain (only presses, holds and lets go, never drags)\n"
           "  --road            every round stop of the loader's list in order, one row per stop\n"
           "                    (--fights fights at each; not with --scene or --config)\n"
           "  --walks           play the scene as a walking level, each walk whole from GO! (one walk\n"
           "                    a fight, won when its last opponent falls); with --road, the road's\n"
           "                    walking levels too\n"
           "  --loader NAME     the loader scene whose list is the road (default SceneManager)\n"
           "  --json            the same figures as JSON\n"
           "  --help            this text\n";
}

ParseOutcome ParseSimOptions(int argc, const char* const* argv, SimSettings& settings, std::string& error) {
    SimSettings s;
    // The scene has a default, so its value cannot show whether --scene was given. With this flag,
    // --road refuses even a --scene that names the default.
    bool sceneGiven = false;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return ParseOutcome::Error;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Returns at once, so later arguments go unchecked, while a mistake before it is still
        // reported. Straight after an option that takes a value, --help is read as that value:
        // "--scene --help" asks for a scene called "--help".
        if (flag == "--help" || flag == "-h") return ParseOutcome::Help;
        // The nested conditional yields the member itself, which is then set to true. Its last
        // branch stands for --walks, so a new switch needs a place in both the test and the
        // choice.
        if (flag == "--road" || flag == "--json" || flag == "--walks") {
            (flag == "--road" ? s.road : flag == "--json" ? s.json : s.walks) = true;
            continue;
        }
        // Names are checked before a value is fetched, so a misspelt last option is called
        // unknown, not short of a value. A new option with a value must be added here and to the
        // chain below, whose final else treats whatever is left as --config.
        if (flag != "--fights" && flag != "--seed" && flag != "--scene" && flag != "--config" &&
            flag != "--time-limit" && flag != "--bot" && flag != "--loader")
            return fail("unknown option \"" + std::string(flag) + "\" (see --help)");
        if (i + 1 >= argc) return fail(std::string(flag) + " needs a value");
        // Steps over the value so that the loop goes on at the next option: for "--seed 7 --json",
        // i moves from 1 to 2 here and the loop continues at 3.
        const std::string_view value = argv[++i];
        int number = 0;
        if (flag == "--fights") {
            if (!ParseInt(value, 1, 100000, number))
                return fail("--fights expects a whole number from 1, got \"" + std::string(value) + "\"");
            s.fights = number;
        } else if (flag == "--seed") {
            // The upper bound is the largest 32-bit signed value, so the cast to uint32_t keeps
            // every accepted seed as typed.
            if (!ParseInt(value, 0, 2147483647, number))
                return fail("--seed expects a whole number from 0, got \"" + std::string(value) + "\"");
            s.seed = static_cast<uint32_t>(number);
        } else if (flag == "--time-limit") {
            if (!ParseInt(value, 1, 3600, number))
                return fail("--time-limit expects whole seconds from 1 to 3600, got \"" + std::string(value) +
                            "\"");
            s.timeLimit = static_cast<float>(number);
        } else if (flag == "--bot") {
            if (value == "mixed") {
                s.bot = BotStyle::Mixed;
            } else if (value == "plain") {
                s.bot = BotStyle::Plain;
            } else {
                return fail("--bot expects mixed or plain, got \"" + std::string(value) + "\"");
            }
        } else if (value.empty()) {
            return fail(std::string(flag) + " needs a name");
        } else if (flag == "--scene") {
            s.scene = value;
            sceneGiven = true;
        } else if (flag == "--loader") {
            s.loader = value;
        } else {
            s.config = value;
        }
    }
    // Checked after the loop, so the order in which the options were typed does not matter.
    if (s.walks && !s.config.empty())
        return fail("--walks fights the walk's own opponents; it takes no --config");
    if (s.road && (sceneGiven || !s.config.empty()))
        return fail(
            "--road fights the road's own opponents in their own scenes; it takes no --scene or --config");
    settings = std::move(s);
    return ParseOutcome::Run;
}

}  // namespace ff
