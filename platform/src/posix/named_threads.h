#pragma once
// Which threads the program named itself, for the fatal-signal handler. A Linux thread starts with
// the name of the thread that started it, so a driver's or a library's worker started by the Gfx
// Thread is shown as "Gfx Thread" too; the report says when the faulting thread is not the one the
// program gave that name.

namespace platform::posix_detail {

// Whether set_current_thread_name was called on the calling thread. Safe inside a signal handler.
bool current_thread_named();

}  // namespace platform::posix_detail
