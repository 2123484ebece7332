#include "runtime/mods/live_recompiler_code_handle.h"

#include "osemu/errors.h"
#include "osemu/threads.h"
#include "runtime/mods/game_sections.h"
#include "runtime/mods/hooks.h"

#include <fmt/format.h>

#include <cstdio>
#include <sstream>

namespace runtime::mods {

void mod_syscall(std::uint8_t*, guest_context*, std::uint32_t vram) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "Fatal error in mod code: syscall at 0x%08X, which this system does not provide", vram);
    osemu::report_error(message);
    osemu::error_exit(__FILE__, __LINE__, "mod_syscall", 1);
}

void code_ran_past_end(const char* owner, std::uint32_t vram) {
    char message[64];
    std::snprintf(message, sizeof message, ": function 0x%08X ran past its end", vram);
    osemu::report_error(std::string("Fatal error in ") + owner + message);
    osemu::error_exit(__FILE__, __LINE__, "code_ran_past_end", 1);
}

LiveRecompilerCodeHandle::LiveRecompilerCodeHandle(const mipsgen::RecompilerContext& context,
                                                   const NativeModBindings& bindings,
                                                   const HookSlotsByFunction& entry_hooks,
                                                   const HookSlotsByFunction& return_hooks,
                                                   const std::vector<std::uint64_t>& section_numbers, CodeOrigin origin,
                                                   mipsgen::CodeArena& arena, const std::string& owner)
    : base_event_index_(bindings.base_event_index) {
    if (origin == CodeOrigin::Mod) {
        section_addresses_.assign(context.sections.size(), 0);
    }
    mipsgen::LiveRuntimeLinks links;
    links.base_event_index = bindings.base_event_index;
    links.cop0_status_write = bindings.cop0_status_write;
    links.cop0_status_read = bindings.cop0_status_read;
    links.switch_error = bindings.switch_error;
    links.do_break = bindings.do_break;
    links.get_function = bindings.get_function;
    links.syscall_handler = &mod_syscall;
    links.pause_self = &osemu::park_current_thread;
    links.trigger_event = bindings.trigger_event;
    links.reference_section_addresses = bindings.section_addresses;
    links.local_section_addresses = origin == CodeOrigin::Mod ? section_addresses_.data() : bindings.section_addresses;
    links.run_hook = &run_hook;
    links.entry_hooks = entry_hooks;
    links.return_hooks = return_hooks;
    links.section_index_remap = section_numbers;
    links.ran_past_end = &code_ran_past_end;
    links.owner = owner;

    mipsgen::LiveGenerator generator(context.functions.size(), links, &arena);
    bool translated = true;
    for (std::size_t i = 0; i < context.functions.size() && translated; ++i) {
        std::ostringstream text;
        translated = generator.translate_function(context, i, text, {}, true) && !generator.failed();
        if (!translated) {
            refusal_ = generator.refusal.empty()
                           ? fmt::format("the function at 0x{:08X} holds code this recompiler does not take",
                                         context.functions[i].vram)
                           : std::move(generator.refusal);
        }
    }
    bundle_ = generator.finish();
    good_ = translated && bundle_.good;
}

void LiveRecompilerCodeHandle::bind_import(std::uint64_t import_index, guest_func function) {
    bundle_.set_import_address(import_index, function);
}

CodeModLoadError LiveRecompilerCodeHandle::resolve_reference_symbols(const mipsgen::RecompilerContext&,
                                                                     std::string& text) {
    for (std::size_t i = 0; i < bundle_.reference_call_count(); ++i) {
        const auto [section, offset] = bundle_.reference_call_target(i);
        const guest_func function = game_section_function(section, offset);
        if (function == nullptr) {
            text = missing_reference_text(section, offset);
            return CodeModLoadError::MissingReferenceSymbol;
        }
        bundle_.set_reference_call_address(i, function);
    }
    return CodeModLoadError::Good;
}

void LiveRecompilerCodeHandle::set_section_address(std::uint64_t section_index, std::int32_t address) {
    if (section_index < section_addresses_.size()) {
        section_addresses_[section_index] = address;
    }
}

guest_func LiveRecompilerCodeHandle::function_at(std::uint64_t function_index) const {
    const auto& entries = bundle_.function_entries;
    return function_index < entries.size() ? entries[function_index] : nullptr;
}

}  // namespace runtime::mods
