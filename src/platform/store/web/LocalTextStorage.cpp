#include "platform/store/web/LocalTextStorage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(int, ff_local_storage_available, (), {
    try {
        const probe = "fistfight.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// A malloc'd copy of the text (the caller frees it), or null when there is none.
// clang-format off
EM_JS(char*, ff_local_storage_read, (const char* name, int nameLength), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(name, nameLength));
        if (text === null) return 0;
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, ff_local_storage_write, (const char* name, int nameLength, const char* text, int textLength), {
    try {
        window.localStorage.setItem(UTF8ToString(name, nameLength), UTF8ToString(text, textLength));
        return 1;
    } catch (e) {
        return 0;  // over the quota, or storage switched off
    }
});
// clang-format on

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

namespace ff {

bool LocalTextStorage::IsAvailable() {
    return ff_local_storage_available() != 0;
}

std::optional<std::string> LocalTextStorage::Read(std::string_view name) const {
    const std::unique_ptr<char, FreeDeleter> text(
        ff_local_storage_read(name.data(), static_cast<int>(name.size())));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

bool LocalTextStorage::Write(std::string_view name, std::string_view text) {
    return ff_local_storage_write(name.data(), static_cast<int>(name.size()), text.data(),
                                  static_cast<int>(text.size())) != 0;
}

}  // namespace ff
