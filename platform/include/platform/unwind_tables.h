#pragma once
// Code made while the program runs is unknown to the host's unwinder: an exception thrown by a
// routine that such code called would find no way through its frames and end the program. These
// hand the unwinder a table, in the host's own format, of how to step through that code, and take
// it back before the code goes away.

#include <cstdint>

namespace platform {

#if defined(_WIN32)
// One function of the code: where it starts and ends and where its unwind information lies, each
// as an offset from the table's base.
struct FunctionTableEntry {
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t unwind_info;
};

// The entries are sorted by address and must stay in place until the table is removed. Returns
// the table's handle, or nullptr when the host refuses it.
void* add_unwind_table(const FunctionTableEntry* entries, std::uint32_t count, std::uintptr_t base);
#else
// `records` are .eh_frame records (a CIE and its FDEs, ended by a zero length word); they must
// stay in place until the table is removed. Returns the table's handle, or nullptr when the host
// refuses it.
void* add_unwind_table(const std::uint8_t* records);
#endif

// Takes back a table add_unwind_table accepted.
void remove_unwind_table(void* handle);

}  // namespace platform
