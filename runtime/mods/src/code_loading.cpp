// The code steps of loading: placing a code mod's sections in guest RAM, giving it host code and
// binding it to the game, the runtime and the other mods.
#include "osemu/errors.h"
#include "runtime/guest_memory.h"
#include "runtime/mods/bounded_input.h"
#include "runtime/mods/events.h"
#include "runtime/mods/hooks.h"
#include "runtime/mods/mod_context.h"
#include "runtime/sections.h"

#include <fmt/format.h>

#include <optional>

namespace runtime::mods {

namespace {

constexpr std::uint8_t kRelocationWord = 2;  // R_MIPS_32
constexpr const char* kOfflineModSuffix = ".offline.nrm";

// Hook and replacement records are taken from the symbol file untested; a function index past the
// mod's functions would become a null host function. A function without words that something
// calls (an export, a hook, a replacement, a callback) could only run past its end. Empty when the
// records are sound, else what is wrong.
std::string function_record_fault(const mipsgen::RecompilerContext& context) {
    const auto fault = [&](const char* record, std::size_t i, std::uint64_t index) {
        if (index >= context.functions.size()) {
            return fmt::format("{} {} names function {}, which the mod lacks", record, i, index);
        }
        if (context.functions[index].words.empty()) {
            return fmt::format("{} {} names function {}, which has no words", record, i, index);
        }
        return std::string{};
    };
    std::string text;
    for (std::size_t i = 0; i < context.hooks.size() && text.empty(); ++i) {
        text = fault("hook", i, context.hooks[i].function_index);
    }
    for (std::size_t i = 0; i < context.replacements.size() && text.empty(); ++i) {
        text = fault("replacement", i, context.replacements[i].function_index);
    }
    for (std::size_t i = 0; i < context.exported_functions.size() && text.empty(); ++i) {
        text = fault("export", i, context.exported_functions[i]);
    }
    for (std::size_t i = 0; i < context.callbacks.size() && text.empty(); ++i) {
        text = fault("callback", i, context.callbacks[i].function_index);
    }
    return text;
}

std::string symbol_file_fault(mipsgen::ModSymbolsResult result) {
    switch (result) {
        case mipsgen::ModSymbolsResult::NotSymbolFile:
            return "mod_syms.bin is not a symbol file";
        case mipsgen::ModSymbolsResult::UnsupportedVersion:
            return "mod_syms.bin has an unsupported version";
        case mipsgen::ModSymbolsResult::FunctionOutsideImage:
            return "a function reaches past the end of mod_binary.bin";
        case mipsgen::ModSymbolsResult::OverlappingFunctions:
            return "two functions share words of mod_binary.bin";
        default:
            return "mod_syms.bin is damaged";
    }
}

std::string section_outside_text(std::size_t index, std::uint64_t address) {
    return fmt::format("section {} at 0x{:08X} lies outside guest RAM", index, address);
}

// Places the non-fixed sections from `load_address` up, each 16-byte aligned with 1 KiB after the
// previous one. False when a section's data lie outside the image or a section, fixed or placed,
// outside guest RAM; `text` then names the section.
bool place_sections(std::uint8_t* rdram, OpenedMod& mod, std::span<const std::uint8_t> image, std::int32_t load_address,
                    std::uint64_t& cursor, std::string& text) {
    const GuestMemory memory{rdram};
    cursor = static_cast<std::uint32_t>(load_address);
    auto& addresses = mod.section_load_addresses;
    addresses.assign(mod.symbols.sections.size(), 0);
    for (std::size_t i = 0; i < mod.symbols.sections.size(); ++i) {
        const auto& section = mod.symbols.sections[i];
        const std::uint64_t extent = std::uint64_t{section.size} + section.bss_size;
        if (section.fixed_address) {
            // Its relocated words are written where it says it lies.
            if (!guest_range_in_window(section.vram, extent)) {
                text = section_outside_text(i, section.vram);
                return false;
            }
            addresses[i] = static_cast<std::int32_t>(section.vram);
            continue;
        }
        if (std::uint64_t{section.rom_offset} + section.size > image.size()) {
            text = fmt::format("section {} lies outside mod_binary.bin", i);
            return false;
        }
        if (!guest_range_in_window(cursor, extent)) {
            text = section_outside_text(i, cursor);
            return false;
        }
        const std::uint64_t end = cursor + extent;
        const auto base = static_cast<std::uint32_t>(cursor);
        for (std::uint32_t k = 0; k < section.size; ++k) {
            memory.set_u8(base + k, image[section.rom_offset + k]);
        }
        for (std::uint32_t k = 0; k < section.bss_size; ++k) {
            memory.set_u8(base + section.size + k, 0);
        }
        addresses[i] = static_cast<std::int32_t>(base);
        cursor = ((end + 15) & ~std::uint64_t{15}) + 0x400;
    }
    return true;
}

// Adds each target section's displacement to the 32-bit data words that point into it. False when
// a relocation names no section or a word outside its own section (and so possibly outside guest
// RAM); `text` then names the relocation.
bool relocate_data_words(std::uint8_t* rdram, const OpenedMod& mod, std::string& text) {
    const GuestMemory memory{rdram};
    const auto& sections = mod.symbols.sections;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        for (const auto& relocation : sections[i].relocations) {
            if (relocation.type != kRelocationWord || relocation.reference_symbol) {
                continue;
            }
            const std::uint32_t t = relocation.target_section;
            const std::uint32_t offset = relocation.address - sections[i].vram;
            const std::uint32_t word = static_cast<std::uint32_t>(mod.section_load_addresses[i]) + offset;
            if (t >= sections.size() || offset % 4 != 0 || std::uint64_t{offset} + 4 > sections[i].size ||
                !guest_range_in_window(word, 4)) {
                text =
                    fmt::format("relocation of the word at 0x{:08X} in section {} is invalid", relocation.address, i);
                return false;
            }
            const std::uint32_t displacement =
                static_cast<std::uint32_t>(mod.section_load_addresses[t]) - sections[t].vram;
            memory.set_u32(word, memory.u32(word) + displacement);
        }
    }
    return true;
}

std::string replacement_text(const mipsgen::ReplacementRecord& replacement) {
    return fmt::format("section: 0x{:x} func: 0x{:08x}", replacement.original_section_vrom, replacement.original_vram);
}

// Stands in for a function of an optional dependency that is not loaded; reached only through an
// argument stub whose value is the import's record.
void unmet_dependency_handler(std::uint8_t*, guest_context*, std::uintptr_t argument) {
    const auto& unmet = *reinterpret_cast<const UnmetImport*>(argument);
    const ImportNames names = unmet.context->import_names_of(unmet.mod_index, unmet.import_index);
    osemu::report_error("Fatal error in mod \"" + unmet.context->display_name_of(unmet.mod_index) +
                        "\": Called function \"" + names.function_name + "\" in unmet optional dependency \"" +
                        names.dependency_id + "\".\n");
    osemu::error_exit(__FILE__, __LINE__, "unmet_dependency_handler", 1);
}

}  // namespace

CodeModLoadError ModContext::load_code_image(std::uint8_t* rdram, const mipsgen::SectionRomMap& section_rom_map,
                                             OpenedMod& mod, std::int32_t load_address, bool hooks_available,
                                             std::uint32_t& ram_used, std::string& text) {
    ram_used = 0;
    std::vector<std::uint8_t> symbol_file;
    std::vector<std::uint8_t> image;
    const ModFileHandle& files = *mod.manifest.file_handle;
    const FileRead symbols_read = files.read_file("mod_syms.bin", kMaxSymbolFileSize, symbol_file);
    const FileRead image_read = files.read_file("mod_binary.bin", kMaxCodeImageSize, image);
    if (symbols_read == FileRead::Read && image_read == FileRead::Absent) {
        return CodeModLoadError::SymbolFileWithoutCodeFile;
    }
    if (symbols_read == FileRead::Absent && image_read == FileRead::Read) {
        return CodeModLoadError::CodeFileWithoutSymbolFile;
    }
    if (symbols_read == FileRead::TooLarge) {
        text = "mod_syms.bin is too large";
        return CodeModLoadError::SymbolFileParseFailed;
    }
    if (image_read == FileRead::TooLarge) {
        return CodeModLoadError::CodeFileTooLarge;
    }
    auto& context = mod.symbols;
    if (symbols_read != FileRead::Read || image_read != FileRead::Read) {
        text = symbols_read != FileRead::Read ? "mod_syms.bin cannot be read" : "mod_binary.bin cannot be read";
        return CodeModLoadError::SymbolFileParseFailed;
    }
    if (const auto result = mipsgen::read_mod_symbols(symbol_file, image, section_rom_map, context);
        result != mipsgen::ModSymbolsResult::Success) {
        text = symbol_file_fault(result);
        return CodeModLoadError::SymbolFileParseFailed;
    }
    if (text = function_record_fault(context); !text.empty()) {
        return CodeModLoadError::SymbolFileParseFailed;
    }
    if (!hooks_available && !context.hooks.empty()) {
        return CodeModLoadError::HooksUnavailable;
    }
    context.game_references_relocated_at_runtime = true;
    context.reference_symbols_unvalidated = true;

    mod.exports_by_name.clear();
    for (const std::uint64_t function_index : context.exported_functions) {
        mod.exports_by_name.emplace(context.functions[function_index].name, function_index);
    }
    mod.events_by_name.clear();
    for (std::size_t i = 0; i < context.event_symbols.size(); ++i) {
        mod.events_by_name.emplace(context.event_symbols[i].name, i);
    }
    for (const auto& dependency : context.dependency_names) {
        if (dependency != "*" && dependency != "." && !mod.manifest.dependency_index.contains(dependency)) {
            return CodeModLoadError::DependencyNotInManifest;
        }
    }

    std::uint64_t cursor = 0;
    if (!place_sections(rdram, mod, image, load_address, cursor, text) || !relocate_data_words(rdram, mod, text)) {
        return CodeModLoadError::SymbolFileParseFailed;
    }
    ram_used = static_cast<std::uint32_t>(cursor - static_cast<std::uint32_t>(load_address));
    event_count_ += context.event_symbols.size();
    for (const auto& hook : context.hooks) {
        hook_slots_.try_emplace({hook.original_section_vrom, hook.original_vram, (hook.flags & 1) != 0},
                                hook_slots_.size());
    }
    context.code_bytes.insert(context.code_bytes.end(), image.begin(), image.end());
    return CodeModLoadError::Good;
}

CodeModLoadError ModContext::create_code_handle(OpenedMod& mod, std::uint32_t base_event_index, std::string& text) {
    const auto& context = mod.symbols;
    HookSlotsByFunction entry_hooks;
    HookSlotsByFunction return_hooks;
    for (const auto& replacement : context.replacements) {
        for (const bool at_return : {false, true}) {
            const auto slot =
                hook_slots_.find({replacement.original_section_vrom, replacement.original_vram, at_return});
            if (slot != hook_slots_.end()) {
                (at_return ? return_hooks : entry_hooks)[replacement.function_index] = slot->second;
                processed_hook_slots_[slot->second] = true;
            }
        }
    }
    const NativeModBindings bindings = runtime_bindings(base_event_index);
    const std::string file_name = mod.manifest.path.filename().string();
    if (file_name.ends_with(kOfflineModSuffix)) {
        if (!entry_hooks.empty() || !return_hooks.empty()) {
            return CodeModLoadError::OfflineModFunctionHooked;
        }
        std::filesystem::path library_path = mod.manifest.path;
        library_path.replace_extension(platform::kDynamicLibrarySuffix);
        mod.code_handle = std::make_unique<DynamicLibraryCodeHandle>(library_path, context, bindings);
        if (!mod.code_handle->is_good()) {
            mod.code_handle.reset();
            text = library_path.string();
            return CodeModLoadError::OfflineLibraryLoadFailed;
        }
        std::string version_text;
        if (const auto result = check_api_version(mod.code_handle->api_version(), version_text);
            result != CodeModLoadError::Good) {
            text = library_path.filename().string() + (version_text.empty() ? "" : ":" + version_text);
            return result;
        }
    } else {
        std::uint64_t instructions = 0;
        for (const auto& function : context.functions) {
            instructions += function.words.size();
        }
        // A mod refused here recompiles nothing, so only the code of mods let through counts.
        if (instructions > kMaxRecompiledInstructions - recompiled_instructions_) {
            text = fmt::format("{} instructions of code take the load past its limit of {}", instructions,
                               kMaxRecompiledInstructions);
            return CodeModLoadError::RecompileFailed;
        }
        recompiled_instructions_ += instructions;
        auto handle = std::make_unique<LiveRecompilerCodeHandle>(
            context, bindings, entry_hooks, return_hooks, std::vector<std::uint64_t>{}, CodeOrigin::Mod, code_arena_,
            "mod \"" + mod.manifest.display_name + "\"");
        if (!handle->is_good()) {
            text = handle->refusal();
            return CodeModLoadError::RecompileFailed;
        }
        mod.code_handle = std::move(handle);
    }
    for (const auto& library : mod.manifest.native_libraries) {
        if (const auto result = mod.open_native_library(library, text); result != CodeModLoadError::Good) {
            return result;
        }
    }
    for (std::size_t i = 0; i < context.functions.size(); ++i) {
        const auto& function = context.functions[i];
        if (function.section_index >= context.sections.size()) {
            return CodeModLoadError::SymbolFileParseFailed;
        }
        const auto& section = context.sections[function.section_index];
        const auto load = static_cast<std::uint32_t>(mod.section_load_addresses[function.section_index]);
        add_function_at(load + function.vram - section.vram, mod.code_handle->function_at(i));
    }
    return CodeModLoadError::Good;
}

CodeModLoadError ModContext::link_mod_code(OpenedMod& mod, std::size_t mod_index, std::string& text) {
    const auto& context = mod.symbols;
    ModCodeHandle& code = *mod.code_handle;
    if (const auto result = code.resolve_reference_symbols(context, text); result != CodeModLoadError::Good) {
        return result;
    }
    const auto& dependencies = context.dependency_names;

    for (std::size_t i = 0; i < context.imports.size(); ++i) {
        const auto& import = context.imports[i];
        const std::string& dependency = dependencies[import.dependency_index];
        guest_func function = nullptr;
        if (dependency == "*") {
            function = find_base_export(import.name);
            if (function == nullptr) {
                if (const auto with_index = find_base_export_with_mod_index(import.name)) {
                    function =
                        argument_stubs_.emplace_back(mipsgen::make_argument_stub(with_index, mod_index, &code_arena_))
                            .entry;
                }
            }
        } else if (dependency == ".") {
            mod.find_export(import.name, function);
        } else if (const auto provider = loaded_by_id_.find(dependency); provider != loaded_by_id_.end()) {
            opened_mods_[provider->second].find_export(import.name, function);
        } else if (mod.manifest.dependency_index.contains(dependency)) {
            const UnmetImport& unmet = unmet_imports_.emplace_back(UnmetImport{this, mod_index, i});
            const auto argument = reinterpret_cast<std::uintptr_t>(&unmet);
            function = argument_stubs_
                           .emplace_back(mipsgen::make_argument_stub(&unmet_dependency_handler, argument, &code_arena_))
                           .entry;
        } else {
            text = "Failed to find import dependency while loading code: " + dependency;
            return CodeModLoadError::InternalError;
        }
        if (function == nullptr) {
            text = dependency + ":" + import.name;
            return CodeModLoadError::ImportNotFound;
        }
        code.bind_import(i, function);
    }

    for (const auto& callback : context.callbacks) {
        const auto& event = context.dependency_events[callback.dependency_event_index];
        const std::string& dependency = dependencies[event.dependency_index];
        const OpenedMod* provider = nullptr;
        if (dependency == ".") {
            provider = &mod;
        } else if (const auto loaded = loaded_by_id_.find(dependency); loaded != loaded_by_id_.end()) {
            provider = &opened_mods_[loaded->second];
        } else if (dependency != "*") {
            const auto declared = mod.manifest.dependency_index.find(dependency);
            if (declared != mod.manifest.dependency_index.end() &&
                mod.manifest.dependencies[declared->second].optional) {
                continue;
            }
            text = "Failed to find callback dependency while loading code: " + dependency;
            return CodeModLoadError::InternalError;
        }
        // The program itself has no events of its own; a mod without code has none either.
        std::optional<std::uint64_t> global_event;
        if (provider != nullptr && provider->code_handle) {
            if (const auto found = provider->events_by_name.find(event.name); found != provider->events_by_name.end()) {
                global_event = provider->code_handle->first_event() + found->second;
            }
        }
        if (!global_event) {
            text = dependency + ":" + event.name;
            return CodeModLoadError::CallbackEventNotFound;
        }
        register_event_callback(*global_event, mod_index, code.function_at(callback.function_index));
    }

    for (const auto& hook : context.hooks) {
        const auto slot = hook_slots_.find({hook.original_section_vrom, hook.original_vram, (hook.flags & 1) != 0});
        if (slot == hook_slots_.end()) {
            text = "Failed to register hook";
            return CodeModLoadError::InternalError;
        }
        add_hook(slot->second, mod_index, code.function_at(hook.function_index));
    }

    for (std::size_t i = 0; i < context.sections.size(); ++i) {
        code.set_section_address(i, mod.section_load_addresses[i]);
    }

    for (const auto& replacement : context.replacements) {
        const guest_func original =
            get_function_by_section_rom(replacement.original_section_vrom, replacement.original_vram);
        if (original == nullptr) {
            text = replacement_text(replacement);
            return CodeModLoadError::ReplacedFunctionMissing;
        }
        if (const auto earlier = patched_functions_.find(original); earlier != patched_functions_.end()) {
            text = earlier->second.mod_id;
            return CodeModLoadError::ConflictsWithOtherMod;
        }
        const HostCodeBytes saved = read_host_code(original);
        if (!write_jump_patch(original, code.function_at(replacement.function_index))) {
            text = replacement_text(replacement);
            return CodeModLoadError::InternalError;
        }
        patched_functions_.emplace(original, PatchedFunction{saved, mod.manifest.mod_id});
    }
    return CodeModLoadError::Good;
}

bool OpenedMod::find_export(const std::string& name, guest_func& out) const {
    if (const auto found = exports_by_name.find(name); found != exports_by_name.end() && code_handle) {
        out = code_handle->function_at(found->second);
        return true;
    }
    if (const auto found = native_exports.find(name); found != native_exports.end()) {
        out = found->second;
        return true;
    }
    return false;
}

CodeModLoadError OpenedMod::open_native_library(const NativeLibraryEntry& entry, std::string& text) {
    const std::string file_name = entry.name + platform::kDynamicLibrarySuffix;
    const NativeLibrary& library =
        *native_libraries.emplace_back(std::make_unique<NativeLibrary>(manifest.path.parent_path() / file_name));
    if (!library.library.loaded()) {
        text = file_name;
        return CodeModLoadError::LibraryLoadFailed;
    }
    std::string version_text;
    if (const auto result = check_api_version(library.api_version, version_text); result != CodeModLoadError::Good) {
        text = file_name + (version_text.empty() ? "" : ":" + version_text);
        return result;
    }
    // Exports of every library the manifest lists stay, so a mod may split its natives.
    for (const auto& name : entry.function_names) {
        if (native_exports.contains(name)) {
            text = name;
            return CodeModLoadError::DuplicateExports;
        }
        const auto function = reinterpret_cast<guest_func>(library.library.symbol(name.c_str()));
        if (function == nullptr) {
            text = entry.name + ":" + name;
            return CodeModLoadError::NativeExportNotFound;
        }
        native_exports.emplace(name, function);
    }
    return CodeModLoadError::Good;
}

ImportNames ModContext::import_names_of(std::size_t mod_index, std::size_t import_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    if (mod == nullptr || import_index >= mod->symbols.imports.size()) {
        return {};
    }
    const auto& import = mod->symbols.imports[import_index];
    return {mod->symbols.dependency_names[import.dependency_index], import.name};
}

}  // namespace runtime::mods
