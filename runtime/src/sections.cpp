#include "runtime/sections.h"

#include "osemu/errors.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

namespace runtime {

// A plain global (no function-local static), so the lookup carries no initialisation guard.
FunctionMap g_function_map;

namespace {

struct SectionState {
    SectionTable table{};
    OverlayIndexTable overlays{};
    std::vector<LoadedSection> loaded;
    std::vector<std::uint32_t> section_addresses;
    std::unordered_map<std::uint32_t, std::uint16_t> rom_map;
    std::map<std::string, guest_func, std::less<>> base_exports;
    std::map<std::string, ExportWithModIndex, std::less<>> base_exports_with_mod_index;
};

SectionState g_sections;

SectionState& section_state() { return g_sections; }

const SectionRecord* record_at(std::size_t position) {
    const auto& table = section_state().table;
    return position < table.count ? &table.records[position] : nullptr;
}

}  // namespace

void register_section_table(SectionTable table, OverlayIndexTable overlays) {
    section_state().table = table;
    section_state().overlays = overlays;
}

void reset_sections() {
    auto& s = section_state();
    g_function_map.clear();
    s.loaded.clear();
    s.rom_map.clear();
    s.section_addresses.assign(s.table.total_sections, 0);
    std::sort(s.table.records, s.table.records + s.table.count,
              [](const SectionRecord& a, const SectionRecord& b) { return a.rom_addr < b.rom_addr; });
    for (std::size_t i = 0; i < s.table.count; ++i) {
        const SectionRecord& record = s.table.records[i];
        if (record.index < s.section_addresses.size()) {
            s.section_addresses[record.index] = record.ram_addr;
        }
        s.rom_map[record.rom_addr] = static_cast<std::uint16_t>(i);
    }
}

void load_section(std::size_t position, std::uint32_t load_address) {
    auto& s = section_state();
    const SectionRecord& record = s.table.records[position];
    for (std::uint64_t i = 0; i < record.num_funcs; ++i) {
        g_function_map.insert_or_replace(load_address + record.funcs[i].offset, record.funcs[i].func);
    }
    s.loaded.push_back({load_address, position});
    if (record.index < s.section_addresses.size()) {
        s.section_addresses[record.index] = load_address;
    }
}

void load_sections_in_rom_range(std::uint32_t rom_start, std::uint32_t load_address, std::uint32_t size) {
    const auto& table = section_state().table;
    SectionRecord* begin = table.records;
    SectionRecord* end = table.records + table.count;
    const std::uint64_t range_end = static_cast<std::uint64_t>(rom_start) + size;
    SectionRecord* first =
        std::lower_bound(begin, end, rom_start, [](const SectionRecord& r, std::uint32_t v) { return r.rom_addr < v; });
    SectionRecord* last = std::partition_point(begin, end, [range_end](const SectionRecord& r) {
        return static_cast<std::uint64_t>(r.rom_addr) + r.size <= range_end;
    });
    for (SectionRecord* r = first; r < last; ++r) {
        load_section(static_cast<std::size_t>(r - begin), load_address + (r->rom_addr - rom_start));
    }
}

void unload_sections_in_ram_range(std::uint32_t address, std::uint32_t size) {
    auto& s = section_state();
    const std::uint64_t range_end = static_cast<std::uint64_t>(address) + size;
    for (auto it = s.loaded.begin(); it != s.loaded.end();) {
        const SectionRecord& record = s.table.records[it->position];
        const std::uint64_t section_end = static_cast<std::uint64_t>(it->load_address) + record.size;
        if (address >= section_end || range_end <= it->load_address) {
            ++it;
            continue;
        }
        if (address > it->load_address || range_end < section_end) {
            char message[256];
            std::snprintf(message, sizeof message,
                          "Cannot partially unload section\n  rom: 0x%08X size: 0x%08X loaded_addr: 0x%08X\n"
                          "  unloaded_ram: 0x%08X unloaded_size : 0x%08X\n",
                          record.rom_addr, record.size, it->load_address, address, size);
            osemu::fatal_exit(message, 1);
        }
        for (std::uint64_t i = 0; i < record.num_funcs; ++i) {
            g_function_map.erase(it->load_address + record.funcs[i].offset);
        }
        if (record.index < s.section_addresses.size()) {
            s.section_addresses[record.index] = record.ram_addr;
        }
        it = s.loaded.erase(it);
    }
}

void add_function_at(std::uint32_t address, guest_func func) { g_function_map.insert_or_replace(address, func); }

guest_func get_section_function(std::uint16_t position, std::uint32_t offset) {
    if (position == kSpecialSectionPosition) {
        return nullptr;  // nothing in this game lives in the special address range
    }
    FunctionEntry entry;
    return find_section_function_entry(position, offset, &entry) ? entry.func : nullptr;
}

guest_func get_function_by_section_rom(std::uint32_t rom_addr, std::uint32_t address) {
    const auto& rom_map = section_state().rom_map;
    const auto it = rom_map.find(rom_addr);
    if (it == rom_map.end()) {
        return nullptr;
    }
    return get_section_function(it->second, address - record_at(it->second)->ram_addr);
}

bool find_section_function_entry(std::uint16_t position, std::uint32_t offset, FunctionEntry* out) {
    const SectionRecord* record = record_at(position);
    if (record == nullptr) {
        return false;
    }
    for (std::uint64_t i = 0; i < record->num_funcs; ++i) {
        if (record->funcs[i].offset == offset) {
            *out = record->funcs[i];
            return true;
        }
    }
    return false;
}

std::uint32_t get_base_section_ram(std::uint16_t position) {
    const SectionRecord* record = record_at(position);
    return record != nullptr ? record->ram_addr : 0;
}

RelocSpan get_section_relocs(std::uint16_t position) {
    const SectionRecord* record = record_at(position);
    if (record == nullptr) {
        return {nullptr, 0};
    }
    return {record->relocs, static_cast<std::size_t>(record->num_relocs)};
}

const std::unordered_map<std::uint32_t, std::uint16_t>& get_section_rom_index_map() { return section_state().rom_map; }

std::uint32_t get_section_address(std::size_t section_index) {
    const auto& addresses = section_state().section_addresses;
    return section_index < addresses.size() ? addresses[section_index] : 0;
}

const std::uint32_t* section_address_table() { return section_state().section_addresses.data(); }

const std::vector<LoadedSection>& loaded_sections() { return section_state().loaded; }

std::span<const SectionRecord> section_records() {
    return {section_state().table.records, section_state().table.count};
}

std::size_t get_named_section_count() { return 0; }
std::int32_t get_named_section_index(std::string_view) { return -1; }
std::int64_t get_section_ram_address(std::uint16_t) { return -1; }
std::int64_t get_section_rom_address(std::uint16_t) { return -1; }

void register_base_export(std::string_view name, guest_func func) {
    section_state().base_exports.emplace(std::string(name), func);
}

void register_base_export_with_mod_index(std::string_view name, ExportWithModIndex func) {
    section_state().base_exports_with_mod_index.emplace(std::string(name), func);
}

guest_func find_base_export(std::string_view name) {
    const auto& exports = section_state().base_exports;
    const auto it = exports.find(name);
    return it != exports.end() ? it->second : nullptr;
}

ExportWithModIndex find_base_export_with_mod_index(std::string_view name) {
    const auto& exports = section_state().base_exports_with_mod_index;
    const auto it = exports.find(name);
    return it != exports.end() ? it->second : nullptr;
}

}  // namespace runtime

namespace runtime {

namespace {

guest_func find_in_function_map(std::uint32_t address) { return g_function_map.find(address); }

[[noreturn]] void end_on_missing_function(std::uint32_t address, const runtime::CallSite* caller) {
    if (caller == nullptr) {
        char message[64];
        std::snprintf(message, sizeof message, "Failed to find function at 0x%08X\n", address);
        osemu::fatal_exit(message, 1);
    }
    // The caller's bare name out of its signature ("void velm_x(uint8_t*, guest_context*)"), and
    // the file's name without its folders.
    std::string_view name = caller->function_name();
    name = name.substr(0, name.find('('));
    for (const std::string_view separator : {" ", "::"}) {
        if (const std::size_t at = name.rfind(separator); at != std::string_view::npos) {
            name.remove_prefix(at + separator.size());
        }
    }
    std::string_view file = caller->file_name();
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    char message[256];
    std::snprintf(message, sizeof message, "Failed to find function at 0x%08X (called from %.*s, %.*s:%u)\n", address,
                  static_cast<int>(name.size()), name.data(), static_cast<int>(file.size()), file.data(),
                  static_cast<unsigned>(caller->line()));
    osemu::fatal_exit(message, 1);
}

// Every call by guest address asks the function map, from before any guest code can run: a
// program that fills the map links this file, and so this installation.
[[maybe_unused]] const bool g_function_map_lookup_installed = [] {
    install_guest_function_lookup({&find_in_function_map, &end_on_missing_function});
    return true;
}();

}  // namespace

}  // namespace runtime
