#pragma once
// The translated section table and the map from guest function addresses to host functions.
// Section 0 is resident; sections 1-49 are overlays the game copies into a few load areas, so the
// map changes whenever the game loads or drops one.

#include "runtime/function_map.h"
#include "runtime/guest_context.h"
#include "runtime/guest_function_lookup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runtime {

struct FunctionEntry {
    guest_func func;
    std::uint32_t offset;  // from the section's start
    std::uint32_t size;    // bytes of MIPS code; 0 for a runtime replacement of an OS call
};

struct RelocEntry {
    std::uint32_t offset;
    std::uint32_t type;
};

struct SectionRecord {
    std::uint32_t rom_addr;
    std::uint32_t ram_addr;
    std::uint32_t size;
    std::uint32_t pad;
    const FunctionEntry* funcs;
    std::uint64_t num_funcs;
    const RelocEntry* relocs;
    std::uint64_t num_relocs;
    std::uint64_t index;  // the section's number; stays with the record when the table is sorted
    // The overlays the section is loaded over, by number, nearest first; 0 for none (section 0 is
    // resident, never one of them). The game's section table declares them; the overlay tracking
    // holds a load of the section to them.
    std::array<std::uint8_t, 2> loaded_over{};
};
static_assert(sizeof(SectionRecord) == 64);

struct SectionTable {
    SectionRecord* records;
    std::size_t count;
    std::size_t total_sections;
};

struct OverlayIndexTable {
    const std::uint32_t* indices;
    std::size_t count;
};

void register_section_table(SectionTable table, OverlayIndexTable overlays);
void reset_sections();
void load_sections_in_rom_range(std::uint32_t rom_start, std::uint32_t load_address, std::uint32_t size);
void load_section(std::size_t position, std::uint32_t load_address);
void unload_sections_in_ram_range(std::uint32_t address, std::uint32_t size);
void add_function_at(std::uint32_t address, guest_func func);

// Queries, read-only.
constexpr std::uint16_t kSpecialSectionPosition = 0xFFFE;
guest_func get_section_function(std::uint16_t position, std::uint32_t offset);
guest_func get_function_by_section_rom(std::uint32_t rom_addr, std::uint32_t address);
bool find_section_function_entry(std::uint16_t position, std::uint32_t offset, FunctionEntry* out);
std::uint32_t get_base_section_ram(std::uint16_t position);
struct RelocSpan {
    const RelocEntry* relocs;
    std::size_t count;
};
RelocSpan get_section_relocs(std::uint16_t position);
const std::unordered_map<std::uint32_t, std::uint16_t>& get_section_rom_index_map();
// The address each section is loaded at, or its linked address when it is not loaded.
std::uint32_t get_section_address(std::size_t section_index);
// The words behind get_section_address, one per section number, for code that reads them while it
// runs (recompiled mod code). The storage stays in place until the sections are reset.
const std::uint32_t* section_address_table();
std::size_t get_named_section_count();
std::int32_t get_named_section_index(std::string_view name);
std::int64_t get_section_ram_address(std::uint16_t supplementary_position);
std::int64_t get_section_rom_address(std::uint16_t supplementary_position);

struct LoadedSection {
    std::uint32_t load_address;
    std::size_t position;
};
const std::vector<LoadedSection>& loaded_sections();
// The registered section records, sorted by ROM address once sections were reset.
std::span<const SectionRecord> section_records();

// Exports the mod system offers to mods by name.
using ExportWithModIndex = void (*)(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void register_base_export(std::string_view name, guest_func func);
void register_base_export_with_mod_index(std::string_view name, ExportWithModIndex func);
guest_func find_base_export(std::string_view name);
ExportWithModIndex find_base_export_with_mod_index(std::string_view name);

}  // namespace runtime

namespace runtime {
// The map behind get_function (runtime/guest_function_lookup.h). It changes only while a single
// thread runs guest code (boot, or the guest thread copying an overlay).
extern FunctionMap g_function_map;
}  // namespace runtime
