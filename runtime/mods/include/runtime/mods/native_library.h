#pragma once
// Native code of mods: libraries built ahead of time that export the mod interface.

#include "platform/dynamic_library.h"
#include "recompiler/recompiler_context.h"
#include "runtime/mods/code_handle.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace runtime::mods {

// The API version a library without "runtime_api_version" has.
constexpr std::uint32_t kNoApiVersion = 0xFFFFFFFF;

// One loaded library with the mod API version it declares.
struct NativeLibrary {
    explicit NativeLibrary(const std::filesystem::path& path);
    platform::DynamicLibrary library;
    std::uint32_t api_version = kNoApiVersion;
};

// Good for version 1; MissingApiVersion for a library without one; UnsupportedApiVersion with
// the version in `text` otherwise.
CodeModLoadError check_api_version(std::uint32_t version, std::string& text);

// The code of an offline mod: its library exports every function of the mod (under its exported
// name, or "mod_func_<index>") and the variables through which it reaches imports, game
// functions, the runtime's routines and the placed sections.
class DynamicLibraryCodeHandle final : public ModCodeHandle {
public:
    DynamicLibraryCodeHandle(const std::filesystem::path& library_path, const mipsgen::RecompilerContext& context,
                             const NativeModBindings& bindings);

    bool is_good() const override { return good_ && library_.library.loaded(); }
    std::uint32_t api_version() const override { return library_.api_version; }
    void bind_import(std::uint64_t import_index, guest_func function) override;
    CodeModLoadError resolve_reference_symbols(const mipsgen::RecompilerContext& context, std::string& text) override;
    std::uint32_t first_event() const override { return *base_event_index_; }
    void set_section_address(std::uint64_t section_index, std::int32_t address) override;
    guest_func function_at(std::uint64_t function_index) const override;

private:
    bool find_bindings();

    bool good_ = true;
    NativeLibrary library_;
    std::vector<guest_func> functions_;
    guest_func* imported_funcs_ = nullptr;
    guest_func* reference_symbol_funcs_ = nullptr;
    std::uint32_t* base_event_index_ = nullptr;
    void** trigger_event_ = nullptr;
    void** get_function_ = nullptr;
    void** cop0_status_write_ = nullptr;
    void** cop0_status_read_ = nullptr;
    void** switch_error_ = nullptr;
    void** do_break_ = nullptr;
    const std::int32_t** reference_section_addresses_ = nullptr;
    std::int32_t* section_addresses_ = nullptr;
};

}  // namespace runtime::mods
