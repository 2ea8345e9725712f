#include "platform/render/gl/GlFunctions.hpp"

#include <cstring>

namespace ff {

namespace {
// Object-to-function pointer casts are only conditionally supported; copying the
// bits is the portable way to take what the loader hands back.
template <typename Fn>
bool Take(Fn& out, void* address) {
    static_assert(sizeof(Fn) == sizeof(void*));
    std::memcpy(&out, &address, sizeof(out));
    return address != nullptr;
}
}  // namespace

bool GlFunctions::Load(GlProcLoader getProc, const char** missing) {
#define FF_GL_LOAD(type, field, name)   \
    if (!Take(field, getProc(#name))) { \
        if (missing) *missing = #name;  \
        return false;                   \
    }
    FF_GL_FUNCTION_LIST(FF_GL_LOAD)
#undef FF_GL_LOAD
#define FF_GL_LOAD_OPTIONAL(type, field, name) Take(field, getProc(#name));
    FF_GL_OPTIONAL_FUNCTION_LIST(FF_GL_LOAD_OPTIONAL)
#undef FF_GL_LOAD_OPTIONAL
    return true;
}

}  // namespace ff
