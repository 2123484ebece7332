#include "runtime/mods/code_handle.h"

#include "runtime/fatal.h"
#include "runtime/function_map.h"
#include "runtime/mods/events.h"
#include "runtime/sections.h"

#include <fmt/format.h>

namespace runtime::mods {

NativeModBindings runtime_bindings(std::uint32_t base_event_index) {
    NativeModBindings bindings;
    bindings.base_event_index = base_event_index;
    bindings.trigger_event = &runtime_trigger_event;
    bindings.get_function = &get_function;
    bindings.cop0_status_write = &cop0_status_write;
    bindings.cop0_status_read = &cop0_status_read;
    bindings.switch_error = &switch_error;
    bindings.do_break = &do_break;
    // The table holds guest addresses; generated code reads them as sign-extended words.
    bindings.section_addresses = reinterpret_cast<const std::int32_t*>(section_address_table());
    return bindings;
}

std::string missing_reference_text(std::uint16_t section_index, std::uint32_t offset) {
    return fmt::format("section: {:x} func offset: 0x{:x}", section_index, offset);
}

}  // namespace runtime::mods
