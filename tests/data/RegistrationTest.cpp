#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.hpp"

namespace ff {
namespace {

// Every type the engine and game sources register, as `Kind Name`.
std::vector<std::string> RegistrationsInSources() {
    const std::filesystem::path src = std::filesystem::path(FF_ASSET_DIR) / ".." / "src";
    const std::regex registration(R"(FF_REGISTER_(COMPONENT|RECORD|ASSET)\((\w+)\))");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string path = entry.path().generic_string();
        // The apps are not linked into the tests; backends register nothing.
        if (entry.path().extension() != ".cpp" || path.find("/src/app/") != std::string::npos) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        for (std::sregex_iterator m(content.begin(), content.end(), registration), end; m != end; ++m)
            found.push_back((*m)[1].str() + " " + (*m)[2].str());
    }
    return found;
}

// The folders are object libraries so that no registration is dropped at
// link time (a static archive would drop the units nothing refers to).
TEST(Registration, EveryTypeRegisteredInTheSourcesIsInTheRegistry) {
    const std::vector<std::string> registrations = RegistrationsInSources();
    ASSERT_GT(registrations.size(), 100u);
    for (const std::string& entry : registrations) {
        const std::string name = entry.substr(entry.find(' ') + 1);
        EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << entry << " is not registered";
    }
}

}  // namespace
}  // namespace ff
