#include "test_support/game_image_rows.h"

#include "game/section00/game_modes.h"

#include <stdexcept>

namespace test_support {

void GameImageRows::put_overlay_bytes(std::uint32_t section, std::uint32_t address,
                                      const std::vector<std::uint8_t>& bytes) {
    // Where the kernel's overlay table places the section.
    const game::section00::OverlayPlacement* placement = game::section00::overlay_placement(section);
    if (placement == nullptr) {
        throw std::out_of_range("not an overlay");
    }
    const game::section00::OverlayPlacement& place = *placement;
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

void GameImageRows::put_item(std::uint32_t table, std::uint32_t number, std::vector<std::uint8_t> bytes) {
    items_[{table, number}] = std::move(bytes);
}

}  // namespace test_support
