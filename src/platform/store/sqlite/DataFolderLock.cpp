#include "platform/store/sqlite/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ff {

DataFolderLock::Result DataFolderLock::Take(const std::string& path) {
    Result result;
    // Close-on-exec: a child process must not keep the lock after we end.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        result.reason = std::strerror(error);
        const bool denied = error == EACCES || error == EPERM || error == EROFS;
        result.outcome = denied ? Outcome::ReadOnly : Outcome::Unsupported;
        return result;
    }
    // flock, not fcntl locks: SQLite uses those on its own files, and closing
    // any descriptor of a file drops every fcntl lock the process has on it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        result.reason = std::strerror(error);
        result.outcome = error == EWOULDBLOCK ? Outcome::HeldByOther : Outcome::Unsupported;
        return result;
    }
    result.outcome = Outcome::Taken;
    result.lock = std::make_unique<DataFolderLock>(fd);
    return result;
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);  // releases the lock
}

}  // namespace ff
