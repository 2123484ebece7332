#pragma once
// The host code of one code mod, whichever way it was made (a native library built ahead of time
// or MIPS code recompiled while the mods load), and the runtime routines handed to it.

#include "runtime/guest_context.h"
#include "runtime/mods/errors.h"

#include <cstdint>
#include <string>

namespace mipsgen {
struct RecompilerContext;
}

namespace runtime::mods {

// What mod code calls in the runtime.
struct NativeModBindings {
    std::uint32_t base_event_index = 0;
    void (*trigger_event)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_index) = nullptr;
    guest_func (*get_function)(std::uint32_t vram) = nullptr;
    void (*cop0_status_write)(guest_context* ctx, std::uint64_t value) = nullptr;
    std::uint64_t (*cop0_status_read)(guest_context* ctx) = nullptr;
    void (*switch_error)(const char* function, std::uint32_t vram, std::uint32_t jump_table) = nullptr;
    void (*do_break)(std::uint32_t vram) = nullptr;
    // The load address of each translated game section, by section number.
    const std::int32_t* section_addresses = nullptr;
};

// The runtime's own routines, with the mod's first global event.
NativeModBindings runtime_bindings(std::uint32_t base_event_index);

class ModCodeHandle {
public:
    virtual ~ModCodeHandle() = default;
    virtual bool is_good() const = 0;
    virtual std::uint32_t api_version() const = 0;
    // Calls of the import reach `function` from now on.
    virtual void bind_import(std::uint64_t import_index, guest_func function) = 0;
    // Binds the code's calls of translated game functions; MissingReferenceSymbol names the first
    // one the program lacks in `text`.
    virtual CodeModLoadError resolve_reference_symbols(const mipsgen::RecompilerContext& context,
                                                       std::string& text) = 0;
    virtual std::uint32_t first_event() const = 0;
    virtual void set_section_address(std::uint64_t section_index, std::int32_t address) = 0;
    virtual guest_func function_at(std::uint64_t function_index) const = 0;
};

// "section: <section, hex> func offset: 0x<offset, hex>", naming a game function the program lacks.
std::string missing_reference_text(std::uint16_t section_index, std::uint32_t offset);

}  // namespace runtime::mods
