#pragma once
// Output that is safe inside a signal handler: plain write(2) calls on a file
// descriptor, no allocation, no stdio, no locale. The crash report is written
// with it; a new line in the report is one more call.

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace ff {

class SignalSafeWriter {
  public:
    explicit SignalSafeWriter(int fd) : fd_(fd) {}

    SignalSafeWriter& Text(const char* text) {
        size_t length = 0;
        while (text[length] != '\0')
            ++length;
        return Bytes(text, length);
    }

    SignalSafeWriter& Number(int64_t value) {
        char digits[24];
        size_t at = sizeof digits;
        const bool negative = value < 0;
        // Work on the negative side, which holds every int64_t.
        int64_t rest = negative ? value : -value;
        do {
            digits[--at] = static_cast<char>('0' - rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) digits[--at] = '-';
        return Bytes(digits + at, sizeof digits - at);
    }

    SignalSafeWriter& Bytes(const char* data, size_t length) {
        while (length > 0) {
            const ssize_t written = ::write(fd_, data, length);
            if (written <= 0) break;  // nothing better to do inside a handler
            data += written;
            length -= static_cast<size_t>(written);
        }
        return *this;
    }

    int Fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace ff
