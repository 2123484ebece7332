#pragma once
// What a section's rows of the game image write with: its overlay's data where the kernel's copy
// finds it, ROM items in place of the default image blocks, and resources at cartridge offsets of
// their own. Each section keeps its rows beside its own tests, `tests/sectionNN/image_rows.cpp`,
// which defines `void put(GameImageRows&)` in namespace `test_support::sectionNN_image_rows`; the
// build finds every such file and the image calls them in the order of their sections.

#include "test_support/cartridge.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace test_support {

class GameImageRows {
public:
    // The ground queries' grid in section 0's data: cells of 1000 units, over every mesh.
    static constexpr double kCollisionCellsPerUnit = 0.001;

    using Items = std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>>;

    GameImageRows(Cartridge& cartridge, Items& items) : cartridge_(cartridge), items_(items) {}

    // A stretch, word or halfword of an overlay's data, where the overlay's copy finds it.
    void put_overlay_bytes(std::uint32_t section, std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    void put_overlay_word(std::uint32_t section, std::uint32_t address, std::uint32_t value);
    void put_overlay_half(std::uint32_t section, std::uint32_t address, std::uint16_t value);
    // Item `number` of ROM table `table`, which is an image block unless a row gives it otherwise.
    void put_item(std::uint32_t table, std::uint32_t number, std::vector<std::uint8_t> bytes);
    // A resource the code reads at a cartridge offset of its own, stored as is or compressed.
    Cartridge& cartridge() { return cartridge_; }

private:
    Cartridge& cartridge_;
    Items& items_;
};

// Every section's rows, as the build found them under tests/sectionNN/ (generated).
void put_section_image_rows(GameImageRows& image);

}  // namespace test_support
