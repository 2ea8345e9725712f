#pragma once
// One writer per data folder. Two games saving into one folder would each
// keep their own copy of the progress and overwrite each other's writes, so
// the game that saves holds an exclusive lock on a file beside its progress
// file for as long as it runs; the system drops the lock when the process
// ends, however it ends. A second game cannot take it and plays without
// saving (it says so on screen and in the log).

#include <memory>
#include <string>

namespace ff {

class DataFolderLock {
  public:
    enum class Outcome {
        Taken,        // this game saves
        HeldByOther,  // another running game saves into the folder
        ReadOnly,     // the folder cannot be written (permissions, a read-only mount)
        Unsupported,  // no lock to be had (a file system without locks): saved without one
    };

    struct Result {
        Outcome outcome = Outcome::Unsupported;
        std::unique_ptr<DataFolderLock> lock;  // set when Taken
        std::string reason;                    // the system's words otherwise
    };

    // Takes the lock file `path` (created when missing), without waiting.
    static Result Take(const std::string& path);

    // Owns a descriptor that holds the lock; closing it releases the lock.
    explicit DataFolderLock(int lockedFd) : fd_(lockedFd) {}
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    int fd_;
};

}  // namespace ff
