#include "platform/store/sqlite/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ff {

DataFolderLock::Result DataFolderLock::Take(const std::string& path) {
    Result result;
    // Asked of the folder, not found out from the lock file: the file may be
    // left from an earlier run. Root may write anywhere but on a read-only mount.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        const int error = errno;
        result.reason = std::strerror(error);
        const bool denied = error == EACCES || error == EPERM || error == EROFS;
        result.outcome = denied ? Outcome::ReadOnly : Outcome::Unsupported;
        return result;
    }
    // Close-on-exec: a child process must not keep the lock after we end.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left by another user can still be locked through reading.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.reason = std::strerror(errno);
        result.outcome = Outcome::Unsupported;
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
