#include "platform/unwind_tables.h"

// The unwinder's own registration of frame records, which it reads as it would a loaded object's
// .eh_frame section.
extern "C" void __register_frame(void* records);
extern "C" void __deregister_frame(void* records);

namespace platform {

void* add_unwind_table(const std::uint8_t* records) {
    // A table of no records, a zero word alone, is one the unwinder would not keep.
    if (records == nullptr || (records[0] | records[1] | records[2] | records[3]) == 0)
        return nullptr;
    void* handle = const_cast<std::uint8_t*>(records);
    __register_frame(handle);
    return handle;
}

void remove_unwind_table(void* handle) {
    if (handle != nullptr)
        __deregister_frame(handle);
}

}  // namespace platform
