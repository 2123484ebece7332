#include "text_index.h"

#include "json_file.h"
#include "json_integers.h"
#include "localization/localization_tables.h"
#include "runtime/guest_memory.h"

#include <stdexcept>
#include <string>

namespace velm::localization {

namespace text_index {

constexpr std::uint32_t kMaxCells = 24;
constexpr std::uint32_t kMinLength = 2;
constexpr std::uint32_t kMaxLength = 2047;

const nlohmann::json& bounded_array(const nlohmann::json& object, const char* key, std::size_t max) {
    const nlohmann::json& array = object.at(key);
    if (!array.is_array())
        throw std::runtime_error(std::string("\"") + key + "\" must be an array");
    if (array.size() > max) {
        throw std::runtime_error(std::string("\"") + key + "\" holds more than " + std::to_string(max) + " elements");
    }
    return array;
}

void add_entry(LocalizationTables& tables, const nlohmann::json& element, std::span<const std::uint8_t> cartridge) {
    if (!element.is_object())
        throw std::runtime_error("an entry must be an object");
    LocalizationTextEntry entry;
    entry.id = element.at("id").get<std::string>();
    entry.rom = json_member_u32(element, "rom");
    entry.vram = json_member_u32(element, "vram");
    entry.section_rom = json_member_u32(element, "section_rom");
    entry.key = element.contains("key") ? json_member_u32(element, "key") : entry.rom;
    entry.context_vram = element.contains("context_vram") ? json_member_u32(element, "context_vram") : 0;
    entry.max_cells = json_member_u32(element, "max_cells");
    if (entry.max_cells > kMaxCells)
        return;
    for (const auto& control : bounded_array(element, "controls", kMaxControlsPerEntry)) {
        entry.controls.push_back(control.get<std::string>());
    }
    const std::uint32_t length = json_member_u32(element, "length");
    if (length < kMinLength || length > kMaxLength)
        return;
    std::vector<std::uint32_t> copies;
    if (element.contains("copied_to")) {
        for (const auto& copy : bounded_array(element, "copied_to", kMaxCopiesPerEntry)) {
            copies.push_back(json_u32(copy, "copied_to"));
        }
    }
    if (std::uint64_t{entry.rom} + length > cartridge.size())
        return;
    entry.source.assign(cartridge.begin() + entry.rom, cartridge.begin() + entry.rom + length);

    const auto index = static_cast<std::uint32_t>(tables.text_entries.size());
    if (entry.context_vram != 0) {
        tables.context_map.try_emplace(entry.context_vram, index);
    } else {
        tables.rom_map.try_emplace(entry.rom, index);
        if (entry.vram != 0)
            tables.address_map[entry.vram].push_back(index);
        for (const std::uint32_t a : copies) {
            if (guest_range_in_rdram(a, length))
                tables.address_map[a].push_back(index);
        }
    }
    tables.text_entries.push_back(std::move(entry));
}

}  // namespace text_index

void read_text_index(const std::filesystem::path& file, std::span<const std::uint8_t> cartridge) {
    const nlohmann::json document = native_read_json_file(file);
    auto& tables = localization_tables();
    std::size_t position = 0;
    try {
        for (const auto& element : text_index::bounded_array(document, "entries", kMaxTextEntriesPerFile)) {
            text_index::add_entry(tables, element, cartridge);
            ++position;
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(file.filename().string() + ": entry " + std::to_string(position) + ": " +
                                 error.what());
    }
}

void read_script_list(const std::filesystem::path& file) {
    const nlohmann::json document = native_read_json_file(file);
    auto& scripts = localization_tables().scripts;
    try {
        for (const auto& element : text_index::bounded_array(document, "scripts", kMaxScripts)) {
            scripts.push_back({json_member_u32(element, "rom"), json_member_u32(element, "end")});
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(file.filename().string() + ": " + error.what());
    }
}

}  // namespace velm::localization
