#pragma once
// The interface reports failures as C error numbers (ENOENT, EACCES, ...) on every host.

namespace platform::error_number {

// The error number of a Win32 error code; EIO for one without a closer match.
int from_win32(unsigned long error);

// The calling thread's last Win32 error as an error number.
int last();

}  // namespace platform::error_number
