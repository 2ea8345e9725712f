#pragma once
// The one place that reaches the coroutine library: <coroutine> where the
// standard library has it, the older experimental header where it does not.

#if __has_include(<coroutine>)
#include <coroutine>
namespace ff::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ff::co
#else
#include <experimental/coroutine>
namespace ff::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ff::co
#endif
