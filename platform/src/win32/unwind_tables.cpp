#include "platform/unwind_tables.h"

#include <windows.h>

namespace platform {

static_assert(sizeof(FunctionTableEntry) == sizeof(RUNTIME_FUNCTION));

void* add_unwind_table(const FunctionTableEntry* entries, std::uint32_t count, std::uintptr_t base) {
    if (entries == nullptr || count == 0)
        return nullptr;
    // The system reads the entries in place and never writes them.
    auto* table = reinterpret_cast<RUNTIME_FUNCTION*>(const_cast<FunctionTableEntry*>(entries));
    return RtlAddFunctionTable(table, count, static_cast<DWORD64>(base)) ? table : nullptr;
}

void remove_unwind_table(void* handle) {
    if (handle != nullptr)
        RtlDeleteFunctionTable(static_cast<RUNTIME_FUNCTION*>(handle));
}

}  // namespace platform
