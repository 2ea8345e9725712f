/*
 * Checks that files registered in the program are found before those on disk, appear once in
 * listings and are mapped without copying. All tests share one folder object that registers its
 * files when first asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/EmbeddedFiles.hpp"
#include "platform/data/MappedFile.hpp"
#include "support/TempAssets.hpp"

namespace ff {
namespace {

// Built-in files under an asset folder that also exists on disk, as a build
// could have them: registered once, kept for the process like a generated table.
struct BuiltInFolder {
    test::TempAssets disk;
    std::vector<std::string> paths;
    std::vector<EmbeddedFile> files;
    // The explicit length 10 is needed because the literal contains a zero byte; without it the
    // string would end after 7 characters. With the filler it holds 5010 bytes.
    std::string atlas = std::string("FFATLAS\0\x01\x02", 10) + std::string(5000, '\x7f');

    BuiltInFolder() {
        disk.Write("scenes/OnDisk", R"({"n": 0})");
        disk.Write("scenes/Both", "not JSON: the built-in copy is the one read");
        const std::string root = disk.Root();
        // Tests pick entries by index, 4 for the atlas and 5 for the empty file, so paths and
        // files must keep the same order.
        paths = {root + "/scenes/Both.json", root + "/scenes/Built.json", root + "/scenes/deeper/Nested.json",
                 root + "/scenes/Notes.txt", root + "/atlas.bin",         root + "/empty.bin"};
        files = {{paths[0], R"({"n": 1})"}, {paths[1], R"({"n": 2})"}, {paths[2], "{}"},
                 {paths[3], "text"},        {paths[4], atlas},         {paths[5], ""}};
        EmbeddedFiles::Register(files);
    }
    // A function-local static is built on the first call only, so registration happens once
    // however many tests run.
    static BuiltInFolder& Get() {
        static BuiltInFolder folder;
        return folder;
    }
};

TEST(EmbeddedFilesTest, AssetsAreReadFromTheProgramFirstAndListedWithTheDisksOnce) {
    BuiltInFolder& built = BuiltInFolder::Get();
    AssetDatabase db(built.disk.Root(), std::make_shared<AssetCache>());
    // Neither the nested file nor the .txt is listed, and Both appears once though it exists in
    // both places.
    EXPECT_EQ(db.KeysIn("scenes"),
              (std::vector<std::string>{"scenes/Both", "scenes/Built", "scenes/OnDisk"}));
    // The value of n tells the source: 1 and 2 come from built-in files, 0 from disk.
    for (const auto& [key, n] :
         {std::pair{"scenes/Both", 1}, std::pair{"scenes/Built", 2}, std::pair{"scenes/OnDisk", 0}}) {
        std::string error;
        const std::shared_ptr<AssetFile> file = db.ReadFile(key, error);
        ASSERT_TRUE(file) << key << ": " << error;
        EXPECT_EQ(file->Document().at("n"), n) << key;
    }
}

TEST(EmbeddedFilesTest, AMappedBuiltInFileIsTheProgramsOwnBytesAndAnEmptyOneIsRefused) {
    BuiltInFolder& built = BuiltInFolder::Get();
    std::string error;
    MappedFile atlas = MappedFile::Open(built.paths[4], error);
    // Comparing addresses, not just content, proves that no copy was made.
    EXPECT_EQ(atlas.Bytes().data(), built.files[4].bytes.data()) << error;
    EXPECT_EQ(atlas.Bytes(), built.atlas);
    MappedFile moved = std::move(atlas);  // handing it on (and dropping both) unmaps nothing
    EXPECT_EQ(moved.Bytes().size(), built.atlas.size());

    // The refusal shows as empty bytes plus an error that names the path.
    const MappedFile empty = MappedFile::Open(built.paths[5], error);
    EXPECT_TRUE(empty.Bytes().empty());
    EXPECT_NE(error.find(built.paths[5]), std::string::npos) << error;
}

}  // namespace
}  // namespace ff
