#include "runtime/mods/game_sections.h"

namespace runtime::mods {

mipsgen::SectionRomMap game_section_rom_map() {
    mipsgen::SectionRomMap map;
    for (const SectionRecord& record : section_records()) {
        map.emplace(record.rom_addr, static_cast<std::uint16_t>(record.index));
    }
    return map;
}

const SectionRecord* game_section(std::uint16_t section_number) {
    for (const SectionRecord& record : section_records()) {
        if (record.index == section_number) {
            return &record;
        }
    }
    return nullptr;
}

const FunctionEntry* game_section_entry(std::uint16_t section_number, std::uint32_t offset) {
    const SectionRecord* record = game_section(section_number);
    if (record == nullptr) {
        return nullptr;
    }
    for (std::uint64_t i = 0; i < record->num_funcs; ++i) {
        if (record->funcs[i].offset == offset) {
            return &record->funcs[i];
        }
    }
    return nullptr;
}

guest_func game_section_function(std::uint16_t section_number, std::uint32_t offset) {
    const FunctionEntry* entry = game_section_entry(section_number, offset);
    return entry != nullptr ? entry->func : nullptr;
}

}  // namespace runtime::mods
