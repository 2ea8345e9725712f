#pragma once
// The fight simulator's command line (fistfight-sim). Parsing never exits.

#include <string>
#include <string_view>

#include "app/shared/AppOptions.hpp"
#include "app/shared/FightSimulator.hpp"

namespace ff {

ParseOutcome ParseSimOptions(int argc, const char* const* argv, SimSettings& settings, std::string& error);
std::string SimUsage(std::string_view program);

}  // namespace ff
