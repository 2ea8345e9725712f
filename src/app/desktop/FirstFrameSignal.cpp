#include "app/desktop/FirstFrameSignal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace ff {

FirstFrameSignal FirstFrameSignal::FromEnvironment(std::string& error) {
    const char* text = std::getenv("FF_FIRST_FRAME_FD");
    if (!text || !*text) return {};
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(text, &end, 10);
    // Only an open descriptor past the standard three: never write into the
    // game's own output by mistake.
    if (errno != 0 || *end != '\0' || fd <= STDERR_FILENO || fd > INT_MAX ||
        fcntl(static_cast<int>(fd), F_GETFD) == -1) {
        error = std::string("FF_FIRST_FRAME_FD is not an open pipe: \"") + text + "\"";
        return {};
    }
    // Not handed on to anything the game may start.
    fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return FirstFrameSignal(static_cast<int>(fd));
}

FirstFrameSignal::~FirstFrameSignal() {
    if (fd_ >= 0) close(fd_);
}

FirstFrameSignal::FirstFrameSignal(FirstFrameSignal&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FirstFrameSignal& FirstFrameSignal::operator=(FirstFrameSignal&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FirstFrameSignal::Send() {
    if (fd_ < 0) return;
    const char byte = 1;
    while (write(fd_, &byte, 1) < 0 && errno == EINTR) {
    }
    close(fd_);
    fd_ = -1;
}

}  // namespace ff
