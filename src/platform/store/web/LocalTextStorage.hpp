#pragma once
// TextStorage over the page's window.localStorage: synchronous, kept across
// reloads and browser restarts for the page's origin. A browser that blocks
// it (site data switched off) makes reads empty and writes fail.

#include "platform/store/TextStorage.hpp"

namespace ff {

class LocalTextStorage final : public TextStorage {
  public:
    // False when the page may not use localStorage at all.
    static bool IsAvailable();

    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view text) override;
};

}  // namespace ff
