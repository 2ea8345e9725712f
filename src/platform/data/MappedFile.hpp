#pragma once
// A file's bytes, read-only, mapped into memory rather than copied: reading a
// megabyte-sized file this way takes no buffer to fill first and no copy out
// of the kernel, and the pages come straight from the file cache. A file
// built into the program (EmbeddedFiles) is handed out in place.

#include <cstddef>
#include <string>
#include <string_view>

namespace ff {

class MappedFile {
  public:
    // The whole of `path`; an empty mapping (Bytes() empty) with the reason in
    // `error` when it cannot be opened or read, or holds nothing.
    static MappedFile Open(const std::string& path, std::string& error);

    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

  private:
    MappedFile(const void* data, size_t size, bool mapped) : data_(data), size_(size), mapped_(mapped) {}
    void Release();

    const void* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;  // by mmap, so unmapped at the end; else the program's own bytes
};

}  // namespace ff
