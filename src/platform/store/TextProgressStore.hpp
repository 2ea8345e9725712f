#pragma once
// Saved progress as one JSON text in a TextStorage (the browser build keeps
// it in localStorage):
//   {"format": "fistfight-progress", "version": 1, "values": {"Money": 120}}
// The SQLite store's contract: reads come from a cache loaded at open; every
// SetInt is written through before it returns, merged into the text stored at
// that moment, so a key another page of the game wrote meanwhile is kept; a
// write the storage refuses is logged and the value kept for this run.
// A stored text that is damaged (not JSON) or foreign (JSON of another shape,
// a value that is no 32-bit whole number) is copied aside, untouched, under
// "<name>.corrupt-<unix time>" and play starts from empty progress. When it
// cannot be copied aside, Open returns null and leaves it where it is.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/store/TextStorage.hpp"

namespace ff {

class TextProgressStore final : public ProgressStore {
    struct OpenToken {
        explicit OpenToken() = default;
    };

  public:
    using Values = std::map<std::string, int32_t, std::less<>>;

    static std::unique_ptr<TextProgressStore> Open(TextStorage& storage, std::string name, Log& log);
    TextProgressStore(OpenToken, TextStorage& storage, std::string name, Log& log, Values values);

    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::map<std::string, int32_t> All() const override { return {cache_.begin(), cache_.end()}; }
    void Clear() override;
    // Whether the storage has refused a write since the store was opened:
    // what is changed from then on may be lost when the page goes.
    bool WritesRefused() const { return writesRefused_; }

    // The stored text of `values`, and back; Decode fills `problem` when the
    // text is not saved progress of this game.
    static std::string Encode(const Values& values);
    static std::optional<Values> Decode(const std::string& text, std::string& problem);

  private:
    void Save(const Values& values, std::string_view failure);

    TextStorage& storage_;
    std::string name_;
    Log& log_;
    Values cache_;
    bool writesRefused_ = false;
};

}  // namespace ff
