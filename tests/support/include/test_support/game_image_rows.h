#pragma once
// What a section's rows of the game image write with: its overlay's data where the kernel's copy
// finds it, section 0's data where the boot copy puts it, ROM items in place of the default image
// blocks, and resources at cartridge offsets of their own. Each section keeps its rows beside its
// own tests, `tests/sectionNN/image_rows.cpp`, which defines `void put(GameImageRows&)` in
// namespace `test_support::sectionNN_image_rows`; the build finds every such file and the image
// calls them in the order of their sections, after the world's own rows. A stage section writes
// its kinds with test_support/stage_kind_rows.h.

#include "test_support/cartridge.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace test_support {

// The ROM item tables: the offsets in section 0's data, the cartridge base they count from and how
// many items each holds. Table 0's and table 50's offsets end where the next table's begin: the
// game reads an item past a table's last through the next table's offsets.
struct RomItemTable {
    std::uint32_t number;
    std::uint32_t offsets;
    std::uint32_t base;
    std::uint32_t items;
};
inline constexpr RomItemTable kRomItemTables[] = {
    {0, 0x80071B80, 0x1C5DE0, (0x80074C68 - 0x80071B80) / 4 - 1},
    {50, 0x80074C68, 0x56FC40, (0x8007517C - 0x80074C68) / 4 - 1},
    {51, 0x8007517C, 0x682240, 1239},
};

class GameImageRows {
public:
    // The ground queries' grid in section 0's data: cells of 1000 units, over every mesh.
    static constexpr double kCollisionCellsPerUnit = 0.001;

    using ItemNumber = std::pair<std::uint32_t, std::uint32_t>;  // {table, number}
    using Items = std::map<ItemNumber, std::vector<std::uint8_t>>;
    using DefaultItems = std::set<ItemNumber>;

    GameImageRows(Cartridge& cartridge, Items& items, DefaultItems& defaults)
        : cartridge_(cartridge), items_(items), defaults_(defaults) {}

    // A stretch, word or halfword of an overlay's data, where the overlay's copy finds it.
    void put_overlay_bytes(std::uint32_t section, std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    void put_overlay_word(std::uint32_t section, std::uint32_t address, std::uint32_t value);
    void put_overlay_half(std::uint32_t section, std::uint32_t address, std::uint16_t value);
    // A word of section 0's data, where the boot copy puts it.
    void put_boot_word(std::uint32_t address, std::uint32_t value);
    // Item `number` of ROM table `table`, which is an image block unless a row gives it otherwise.
    // Each of these refuses (std::out_of_range) an item its table does not hold.
    void put_item(std::uint32_t table, std::uint32_t number, std::vector<std::uint8_t> bytes);
    // An item that a list of the part's own names and that it reads as the image block every item
    // is by default: no other part may give it bytes of its own, nor this one take an item given.
    void keep_default_item(std::uint32_t table, std::uint32_t number);
    // A resource the code reads at a cartridge offset of its own, stored as is or compressed.
    Cartridge& cartridge() { return cartridge_; }
    // The cutscene area `area` starts (every area from 350 on starts one), at cartridge offset
    // `rom`: a stream for each of its first tracks, the others without one; with none it is over at
    // its first update (game_image_world.cpp).
    void put_area_cutscene(std::int32_t area, std::uint32_t rom, const std::vector<std::vector<std::uint8_t>>& streams);

private:
    Cartridge& cartridge_;
    Items& items_;
    DefaultItems& defaults_;
};

namespace stage_kinds {
struct StageKind;
}

// A section's rows, as the build found them under tests/sectionNN/: for a stage section also its
// kinds' rows of the road's stages (null for the others).
struct SectionImageRows {
    unsigned section;
    void (*put)(GameImageRows& image);
    std::span<const stage_kinds::StageKind> (*stage_rows)();
};
// Every section's rows, in the order of their sections (generated).
std::span<const SectionImageRows> section_image_rows();

}  // namespace test_support
