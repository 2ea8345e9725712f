/*
 * Writes real files into a temporary folder and opens them through MappedFile, checking the bytes,
 * the effect of a move and the refusal of unusable paths. The fixture makes the folder before each
 * test and removes it with its contents afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/MappedFile.hpp"

namespace ff {
namespace {

class MappedFileTest : public ::testing::Test {
  protected:
    MappedFileTest() { std::filesystem::create_directories(folder); }
    ~MappedFileTest() override { std::filesystem::remove_all(folder); }

    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // are written out before the path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Contains the test's name, so two tests of this fixture do not share a folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ff-mapped-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(MappedFileTest, HoldsTheWholeFileByteForByteAndMovesWithIt) {
    std::string bytes(70000, '\0');
    // Gives 0, 131, 11 (262 − 251) and so on, repeating only every 251 bytes, so a block shifted
    // by a power of two would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 % 251);
    std::string error;
    MappedFile file = MappedFile::Open(Write("atlas.bin", bytes), error);
    ASSERT_EQ(file.Bytes(), bytes) << error;
    MappedFile moved = std::move(file);
    EXPECT_TRUE(file.Bytes().empty());
    EXPECT_EQ(moved.Bytes(), bytes);
}

TEST_F(MappedFileTest, AMissingEmptyOrNonRegularFileIsRefusedWithItsPath) {
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", (folder / "nothing.bin").string()},
        {"empty", Write("empty.bin", "")},
        {"a folder", folder.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const MappedFile file = MappedFile::Open(c.path, error);
        EXPECT_TRUE(file.Bytes().empty());
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ff
