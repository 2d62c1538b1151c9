#pragma once
// The one place that knows where the coroutine library lives: the web
// toolchain's standard library only has the experimental header.

#if __has_include(<coroutine>) && (!defined(__clang__) || defined(__cpp_impl_coroutine))
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
