#pragma once
// The one place that reaches the coroutine library: <coroutine> where the
// standard library has it, else the few declarations the engine uses, written
// on the compiler's own builtins (the browser build's libc++ 13 has no
// <coroutine>, and its <experimental/coroutine> is deprecated under C++20).

#if __has_include(<coroutine>)
#include <coroutine>
#elif defined(__clang__)
#include "platform/sequence/CoroutineBuiltins.hpp"
#else
#error "no <coroutine> and no known fallback for this compiler"
#endif

namespace ff::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ff::co
