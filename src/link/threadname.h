#pragma once

#include <pthread.h>

namespace vexo {

// Names the calling thread (at most 15 characters), so that a link thread can be told apart in
// a debugger, `top -H` or /proc/<pid>/task. Any thread, for itself.
inline void nameThisThread(const char* name) noexcept { pthread_setname_np(pthread_self(), name); }

}  // namespace vexo
