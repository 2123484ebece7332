#pragma once
// Section 1's drawing tests: a display list to write into, the font sheet, the four text palettes
// and a code table in guest RAM, and the glyphs a routine drew read back from the commands it
// wrote (the cell from the load-tile command, the position from the texture rectangle, the
// palette from the last palette load).

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section01/text_drawing.h"
#include "section01_fixture.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace section01_test {

using Words = std::vector<std::uint32_t>;

struct Glyph {
    std::int32_t cell;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t palette;

    bool operator==(const Glyph&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Glyph& g) {
    return out << "{cell " << g.cell << " at " << g.x << "," << g.y << " palette 0x" << std::hex << g.palette
               << std::dec << "}";
}

class TextTest : public Section01Test {
protected:
    static constexpr std::uint32_t kDisplayList = 0x80300000;
    static constexpr std::uint32_t kSheetTexels = 0x80250000;
    // Palette data of A, B, C and D, and the asset records that hold them.
    static constexpr std::uint32_t kPalettes[4] = {0x80251000, 0x80251100, 0x80251200, 0x80251300};
    static constexpr std::uint32_t kPaletteAssets[4] = {40, 41, 42, 43};
    static constexpr std::uint32_t kCodeCount = 64;

    // The code of cell k: full-width characters, none of them a code the window acts on.
    static constexpr std::uint16_t code(std::uint32_t cell) { return static_cast<std::uint16_t>(0x8240 + cell); }

    TextTest() {
        using namespace game::section01;
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
        mem.set_u32(kFontTexels, kSheetTexels);
        const std::uint32_t handle_words[4] = {kPaletteAHandle, kPaletteBHandle, kPaletteCHandle, kPaletteDHandle};
        for (int i = 0; i < 4; ++i) {
            plant_asset(kPaletteAssets[i], 2552 + i, kPalettes[i]);
            mem.set_u32(handle_words[i], kPaletteAssets[i]);
        }
        mem.set_u32(kFontPalette, kPalettes[0]);
        for (std::uint32_t k = 0; k < kCodeCount; ++k) {
            mem.set_u16(kFontCodeTable + 2 * k, code(k));
        }
        mem.set_u16(kFontCodeTable + 2 * kCodeCount, 0xFFFF);
    }

    void plant_asset(std::uint32_t index, std::int32_t id, std::uint32_t data) const {
        const game::section00::velm_asset_record record = game::section00::asset_records(mem)[index];
        record.data = data;
        record.id = id;
    }

    void put_codes(std::uint32_t address, const std::vector<std::uint16_t>& codes) const {
        for (const std::uint16_t c : codes) {
            mem.set_u8(address++, static_cast<std::uint8_t>(c >> 8));
            mem.set_u8(address++, static_cast<std::uint8_t>(c));
        }
    }

    std::uint32_t list_end() const { return mem.u32(game::section00::kDisplayListPointer); }
    Words display_list() const { return ram.read_words(kDisplayList, (list_end() - kDisplayList) / 4); }
    void restart_list() const { mem.set_u32(game::section00::kDisplayListPointer, kDisplayList); }

    // The font glyphs among the commands written since the list began.
    std::vector<Glyph> glyphs() const {
        const Words words = display_list();
        std::vector<Glyph> found;
        std::uint32_t palette = 0;
        std::uint32_t image = 0;
        std::int32_t cell = -1;
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            const std::uint32_t w0 = words[i];
            const std::uint32_t w1 = words[i + 1];
            if (w0 == 0xFD100000) {
                palette = w1;
            } else if ((w0 >> 24) == 0xFD) {
                image = w0;
            } else if ((w0 >> 24) == 0xF4 && image == 0xFD48005F) {
                const std::int32_t cx = static_cast<std::int32_t>((w0 >> 12) & 0xFFF) / 2;
                const std::int32_t cy = static_cast<std::int32_t>(w0 & 0xFFF) / 4;
                cell = cx / 12 + 16 * (cy / 12);
            } else if ((w0 >> 24) == 0xE4 && image == 0xFD48005F) {
                found.push_back({cell, static_cast<std::int32_t>((w1 >> 12) & 0xFFF) / 4,
                                 static_cast<std::int32_t>(w1 & 0xFFF) / 4, palette});
            }
        }
        return found;
    }
};

}  // namespace section01_test
