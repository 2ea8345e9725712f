#pragma once
// Saved progress: 32-bit integers under string keys; an absent key reads 0.
// Every write is kept by the store itself; nobody asks it to flush.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ff {

class ProgressStore {
  public:
    virtual ~ProgressStore() = default;
    virtual int32_t GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // Every stored key with its value, in key order (for dumps and tools).
    virtual std::map<std::string, int32_t> All() const = 0;
    // The same without building a copy (state hashes take it every second).
    virtual void ForEachValue(const std::function<void(std::string_view, int32_t)>& visit) const {
        for (const auto& [key, value] : All())
            visit(key, value);
    }
    // Forget every key (the --reset-progress switch).
    virtual void Clear() = 0;
};

// Lives as long as the object; used by tests and headless runs.
class MemoryProgressStore final : public ProgressStore {
  public:
    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::map<std::string, int32_t> All() const override { return {values_.begin(), values_.end()}; }
    void ForEachValue(const std::function<void(std::string_view, int32_t)>& visit) const override {
        for (const auto& [key, value] : values_)
            visit(key, value);
    }
    void Clear() override { values_.clear(); }

  private:
    std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace ff
