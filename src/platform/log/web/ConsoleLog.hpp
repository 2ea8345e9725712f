#pragma once
// The log of the browser build: info lines to console.log, errors to
// console.error, in the desktop's "[level] text  @context" form.

#include "platform/log/Log.hpp"

namespace ff {

class ConsoleLog final : public Log {
  public:
    void Write(LogLevel level, std::string_view text, std::string_view context) override;
};

}  // namespace ff
