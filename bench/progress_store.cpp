// What a saved write costs on this machine's disk (each one is a synced
// commit), and a cached read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"

namespace {

// mkdtemp swaps the six X's for a unique suffix inside the buffer it is given and creates that
// directory, so pattern has to be a writable string and holds the real path afterwards. An empty
// string means no folder was created.
std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ff-bench-store-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void BM_SetInt(benchmark::State& state) {
    const std::string folder = TempFolder();
    ff::RecordingLog log;
    {
        // The inner braces end the store's life before remove_all deletes the folder its database
        // lives in.
        auto store = ff::SqliteProgressStore::Open(folder + "/progress.db", log);
        int value = 0;
        // Counting up makes every write store a new number (1, 2, 3...), so none repeats what is
        // already there.
        for (auto _ : state)
            store->SetInt("Money", ++value);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    const std::string folder = TempFolder();
    ff::RecordingLog log;
    {
        auto store = ff::SqliteProgressStore::Open(folder + "/progress.db", log);
        // Written before the timed loop, so the reads look up a key that exists.
        store->SetInt("Money", 5);
        for (auto _ : state)
            benchmark::DoNotOptimize(store->GetInt("Money"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetInt);

void BM_OpenWithSevenKeys(benchmark::State& state) {
    const std::string folder = TempFolder();
    ff::RecordingLog log;
    {
        auto store = ff::SqliteProgressStore::Open(folder + "/progress.db", log);
        // Fills the file and closes it again, so the timed opens below meet an existing database
        // with seven keys.
        for (const char* key :
             {"Money", "LevelsComplete", "Tutorial", "HealthLevel", "SpeedLevel", "ForceLevel", "Coins"}) {
            store->SetInt(key, 3);
        }
    }
    // Open's result is a temporary that dies at the end of the statement, so a timed round covers
    // closing the store as well as opening it.
    for (auto _ : state)
        benchmark::DoNotOptimize(ff::SqliteProgressStore::Open(folder + "/progress.db", log));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenWithSevenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
