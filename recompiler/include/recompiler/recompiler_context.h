#pragma once
// One body of MIPS code as the recompiler sees it: sections, functions, relocations and what the
// code needs from the rest of the system and offers to it.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace mipsgen {

constexpr std::uint16_t kSectionAbsolute = 0xFFFE;
constexpr std::uint16_t kSectionImport = 0xFFFD;
constexpr std::uint16_t kSectionEvent = 0xFFFC;
// Section indices from here up have fixed meanings and never name a section of the body.
constexpr std::uint16_t kFirstSpecialSection = 65500;

struct Relocation {
    std::uint32_t address = 0;  // vram of the word to patch
    std::uint32_t target_section_offset = 0;
    std::uint32_t symbol_index = 0;  // import or event index
    std::uint16_t target_section = 0;
    std::uint8_t type = 0;          // ELF MIPS numbering
    bool reference_symbol = false;  // the target lies outside the body's own sections
};

struct ModSection {
    std::uint32_t rom_offset = 0;
    std::uint32_t vram = 0;
    std::uint32_t size = 0;
    std::uint32_t bss_size = 0;
    std::vector<Relocation> relocations;
    std::string name;
    bool relocatable = false;
    bool fixed_address = false;
    bool globally_loaded = false;
};

struct FunctionRecord {
    std::uint32_t vram = 0;
    std::uint32_t rom_offset = 0;
    std::vector<std::uint32_t> words;
    std::string name;  // empty unless exported
    std::uint16_t section_index = 0;
};

struct ReferenceRecord {
    std::uint16_t section_index = 0;
    std::uint64_t symbol_index = 0;
};

struct ImportRecord {
    std::string name;
    std::uint16_t section = kSectionImport;
    std::uint32_t section_offset = 0;
    bool is_function = true;
    std::uint64_t dependency_index = 0;
};

struct EventRecord {
    std::string name;
    std::uint16_t section = kSectionEvent;
    std::uint32_t section_offset = 0;
    bool is_function = true;
};

struct DependencyEventRecord {
    std::uint64_t dependency_index = 0;
    std::string name;
};

struct ReplacementRecord {
    std::uint32_t function_index = 0;
    std::uint32_t original_section_vrom = 0;
    std::uint32_t original_vram = 0;
    std::uint32_t flags = 0;  // bit 0: force
};

struct HookRecord {
    std::uint32_t function_index = 0;
    std::uint32_t original_section_vrom = 0;
    std::uint32_t original_vram = 0;
    std::uint32_t flags = 0;  // bit 0: at return
};

struct CallbackRecord {
    std::uint64_t function_index = 0;
    std::uint64_t dependency_event_index = 0;
};

// What a call target resolves to (resolve_call_target).
enum class CallTarget : int { NotFound = 0, Found = 1, Static = 2, Ambiguous = 3 };

struct RecompilerContext {
    // The function a call from section `section_index` to `target` reaches.
    CallTarget resolve_call_target(std::uint16_t section_index, std::uint32_t target,
                                   std::uint64_t& function_index) const;

    std::map<std::string, ReferenceRecord> symbol_references_by_name;
    bool game_references_relocated_at_runtime = false;
    std::vector<ModSection> sections;
    std::vector<FunctionRecord> functions;
    std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> functions_by_vram;
    std::vector<std::uint8_t> code_bytes;
    bool reference_symbols_unvalidated = true;
    bool every_call_through_lookup = false;
    std::vector<std::string> dependency_names;
    std::map<std::string, std::uint64_t> dependency_index_by_name;
    std::vector<ImportRecord> imports;
    std::vector<DependencyEventRecord> dependency_events;
    std::vector<std::map<std::string, std::uint64_t>> dependency_events_by_name;
    std::vector<std::map<std::string, std::uint64_t>> imports_by_name;
    std::vector<ReplacementRecord> replacements;
    std::vector<std::uint64_t> exported_functions;
    std::vector<CallbackRecord> callbacks;
    std::vector<EventRecord> event_symbols;
    std::vector<HookRecord> hooks;
};

}  // namespace mipsgen
