#pragma once
// The coroutine types the routines are built on. The browser build's standard library predates
// <coroutine> and keeps them in <experimental/coroutine>; both builds name them through here.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
