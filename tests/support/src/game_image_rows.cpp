#include "test_support/game_image_rows.h"

#include "test_support/game_image.h"
#include "test_support/mode_overlays.h"

#include <stdexcept>
#include <string>

namespace test_support {

void GameImageRows::put_overlay_bytes(std::uint32_t section, std::uint32_t address,
                                      const std::vector<std::uint8_t>& bytes) {
    // Where the section's own headers place it.
    const test_support::ModeOverlay* placement = test_support::mode_overlay(section);
    if (placement == nullptr) {
        throw std::out_of_range("not an overlay");
    }
    const test_support::ModeOverlay& place = *placement;
    if (address < place.ram || address + bytes.size() > place.ram + place.size) {
        throw std::out_of_range("not in the overlay");
    }
    cartridge_.put(place.rom + (address - place.ram), bytes);
}

void GameImageRows::put_overlay_word(std::uint32_t section, std::uint32_t address, std::uint32_t value) {
    std::vector<std::uint8_t> bytes;
    append_u32(bytes, value);
    put_overlay_bytes(section, address, bytes);
}

void GameImageRows::put_overlay_half(std::uint32_t section, std::uint32_t address, std::uint16_t value) {
    put_overlay_bytes(section, address, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void GameImageRows::put_boot_word(std::uint32_t address, std::uint32_t value) {
    cartridge_.put_u32(GameImage::boot_rom(address), value);
}

namespace {

std::string item_name(std::uint32_t table, std::uint32_t number) {
    return "item " + std::to_string(number) + " of ROM table " + std::to_string(table);
}

// An item the image cannot store where the game looks for it: no table of that number, or one
// past its table's last, which the game finds through another table's offsets.
void check_held(std::uint32_t table, std::uint32_t number) {
    for (const RomItemTable& held : kRomItemTables) {
        if (held.number == table) {
            if (number >= held.items) {
                throw std::out_of_range(item_name(table, number) + " lies past the table's last item, " +
                                        std::to_string(held.items - 1));
            }
            return;
        }
    }
    throw std::out_of_range(item_name(table, number) + ": no such table");
}

}  // namespace

void GameImageRows::put_item(std::uint32_t table, std::uint32_t number, std::vector<std::uint8_t> bytes) {
    check_held(table, number);
    // Items are shared: a section's pictures at an item the world or another game reads as a model
    // or an animation break that reader far from here. The same block given twice is a shared item.
    const auto given = items_.find({table, number});
    if (given != items_.end() && given->second != bytes) {
        throw std::logic_error(item_name(table, number) + " is already given other bytes by another part of the image");
    }
    if (defaults_.contains({table, number})) {
        throw std::logic_error(item_name(table, number) +
                               " is read as the default image block by another part of the image");
    }
    items_[{table, number}] = std::move(bytes);
}

void GameImageRows::keep_default_item(std::uint32_t table, std::uint32_t number) {
    check_held(table, number);
    if (items_.contains({table, number})) {
        throw std::logic_error(item_name(table, number) +
                               " is read as the default image block but another part of the image gives it bytes");
    }
    defaults_.insert({table, number});
}

}  // namespace test_support
