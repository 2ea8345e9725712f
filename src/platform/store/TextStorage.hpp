#pragma once
// A place that keeps short texts under names and keeps them across runs by
// itself, as a browser's localStorage does. Saves and the analytics log of
// the browser build sit on it; tests use the in-memory one.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ff {

class TextStorage {
  public:
    virtual ~TextStorage() = default;
    // Nothing when no text is kept under `name` (or the storage cannot be read).
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // False when the text could not be kept (full, or switched off by the user).
    virtual bool Write(std::string_view name, std::string_view text) = 0;
};

class MemoryTextStorage final : public TextStorage {
  public:
    std::optional<std::string> Read(std::string_view name) const override {
        const auto it = texts_.find(name);
        if (it == texts_.end()) return std::nullopt;
        return it->second;
    }
    bool Write(std::string_view name, std::string_view text) override {
        if (failing_) return false;
        texts_.insert_or_assign(std::string(name), std::string(text));
        return true;
    }
    // Makes every following write fail, as a full storage does.
    void SetFailing(bool failing) { failing_ = failing; }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    bool failing_ = false;
};

}  // namespace ff
