/*
 * Gives read access to a file's bytes, either in place from an embedded table or through a private
 * read-only mapping. Open decides which, and the object remembers it so that Release unmaps just
 * what was mapped. Ownership moves with the object, and a moved-from one is empty.
 */
#include "platform/data/MappedFile.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/data/EmbeddedFiles.hpp"

namespace ff {

MappedFile MappedFile::Open(const std::string& path, std::string& error) {
    if (const EmbeddedFile* embedded = EmbeddedFiles::Find(path)) {
        // An embedded file hides one on disk with the same path, even when it is empty.
        if (!embedded->bytes.empty())
            return MappedFile(embedded->bytes.data(), embedded->bytes.size(), false);
        error = path + " is empty";
        return {};
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    void* data = MAP_FAILED;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " is not a readable file";
    } else if (info.st_size <= 0) {
        // mmap rejects a length of zero, so an empty file gets its own message.
        error = path + " is empty";
    } else {
        data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // errno is read before close, which could overwrite it.
        if (data == MAP_FAILED) error = "cannot read " + path + ": " + std::strerror(errno);
    }
    ::close(fd);  // the mapping keeps the file's pages
    if (data == MAP_FAILED) return {};
    return MappedFile(data, static_cast<size_t>(info.st_size), true);
}

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would release the mapping and then keep nothing.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void MappedFile::Release() {
    // Embedded bytes belong to the program and must not be unmapped.
    if (data_ && mapped_) ::munmap(const_cast<void*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

}  // namespace ff
