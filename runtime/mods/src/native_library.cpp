#include "runtime/mods/native_library.h"

#include "runtime/mods/game_sections.h"

#include <cstring>

namespace runtime::mods {

NativeLibrary::NativeLibrary(const std::filesystem::path& path) : library(platform::DynamicLibrary::open(path)) {
    if (const auto* version = static_cast<const std::uint32_t*>(library.symbol("runtime_api_version"))) {
        api_version = *version;
    }
}

CodeModLoadError check_api_version(std::uint32_t version, std::string& text) {
    if (version == 1) {
        return CodeModLoadError::Good;
    }
    if (version == kNoApiVersion) {
        return CodeModLoadError::MissingApiVersion;
    }
    text = std::to_string(version);
    return CodeModLoadError::UnsupportedApiVersion;
}

namespace {

// A function pointer stored into a pointer-sized variable of the library.
template <typename Function>
void store_routine(void** variable, Function function) {
    void* address = nullptr;
    static_assert(sizeof address == sizeof function);
    std::memcpy(&address, &function, sizeof address);
    *variable = address;
}

}  // namespace

DynamicLibraryCodeHandle::DynamicLibraryCodeHandle(const std::filesystem::path& library_path,
                                                   const mipsgen::RecompilerContext& context,
                                                   const NativeModBindings& bindings)
    : library_(library_path) {
    if (!library_.library.loaded()) {
        good_ = false;
        return;
    }
    functions_.resize(context.functions.size());
    for (std::size_t j = 0; j < context.functions.size(); ++j) {
        const std::string& name = context.functions[j].name;
        const std::string symbol = name.empty() ? "mod_func_" + std::to_string(j) : name;
        functions_[j] = reinterpret_cast<guest_func>(library_.library.symbol(symbol.c_str()));
        if (functions_[j] == nullptr) {
            good_ = false;
            return;
        }
    }
    good_ = find_bindings();
    if (!good_) {
        return;
    }
    *base_event_index_ = bindings.base_event_index;
    store_routine(trigger_event_, bindings.trigger_event);
    store_routine(get_function_, bindings.get_function);
    store_routine(cop0_status_write_, bindings.cop0_status_write);
    store_routine(cop0_status_read_, bindings.cop0_status_read);
    store_routine(switch_error_, bindings.switch_error);
    store_routine(do_break_, bindings.do_break);
    *reference_section_addresses_ = bindings.section_addresses;
}

bool DynamicLibraryCodeHandle::find_bindings() {
    const auto& library = library_.library;
    imported_funcs_ = static_cast<guest_func*>(library.symbol("imported_funcs"));
    reference_symbol_funcs_ = static_cast<guest_func*>(library.symbol("reference_symbol_funcs"));
    base_event_index_ = static_cast<std::uint32_t*>(library.symbol("base_event_index"));
    trigger_event_ = static_cast<void**>(library.symbol("runtime_trigger_event"));
    get_function_ = static_cast<void**>(library.symbol("get_function"));
    cop0_status_write_ = static_cast<void**>(library.symbol("cop0_status_write"));
    cop0_status_read_ = static_cast<void**>(library.symbol("cop0_status_read"));
    switch_error_ = static_cast<void**>(library.symbol("switch_error"));
    do_break_ = static_cast<void**>(library.symbol("do_break"));
    reference_section_addresses_ = static_cast<const std::int32_t**>(library.symbol("reference_section_addresses"));
    section_addresses_ = static_cast<std::int32_t*>(library.symbol("section_addresses"));
    return imported_funcs_ != nullptr && reference_symbol_funcs_ != nullptr && base_event_index_ != nullptr &&
           trigger_event_ != nullptr && get_function_ != nullptr && cop0_status_write_ != nullptr &&
           cop0_status_read_ != nullptr && switch_error_ != nullptr && do_break_ != nullptr &&
           reference_section_addresses_ != nullptr && section_addresses_ != nullptr;
}

void DynamicLibraryCodeHandle::bind_import(std::uint64_t import_index, guest_func function) {
    imported_funcs_[import_index] = function;
}

CodeModLoadError DynamicLibraryCodeHandle::resolve_reference_symbols(const mipsgen::RecompilerContext& context,
                                                                     std::string& text) {
    std::size_t k = 0;
    for (const auto& section : context.sections) {
        for (const auto& relocation : section.relocations) {
            constexpr std::uint8_t kJumpTarget = 4;
            if (relocation.type != kJumpTarget || !relocation.reference_symbol ||
                relocation.target_section == mipsgen::kSectionImport ||
                relocation.target_section == mipsgen::kSectionEvent) {
                continue;
            }
            const guest_func function =
                game_section_function(relocation.target_section, relocation.target_section_offset);
            if (function == nullptr) {
                text = missing_reference_text(relocation.target_section, relocation.target_section_offset);
                return CodeModLoadError::MissingReferenceSymbol;
            }
            reference_symbol_funcs_[k++] = function;
        }
    }
    return CodeModLoadError::Good;
}

void DynamicLibraryCodeHandle::set_section_address(std::uint64_t section_index, std::int32_t address) {
    section_addresses_[section_index] = address;
}

guest_func DynamicLibraryCodeHandle::function_at(std::uint64_t function_index) const {
    return function_index < functions_.size() ? functions_[function_index] : nullptr;
}

}  // namespace runtime::mods
