// The English file set the program ships (assets/localization, its font drawn by
// tools/make-dialogue-font.sh): it loads whole, offers English beside the original, and its font
// has a glyph for every printable ASCII character, each drawn in the left half of its cell.
#include "localization/localization_loader.h"
#include "localization/localization_tables.h"
#include "localization/text_compiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace shipped_english_test {

using namespace velm::localization;

class ShippedEnglishTest : public testing::Test {
protected:
    ShippedEnglishTest() {
        reset_localization_tables();
        native_localization_load(VELM_SHIPPED_LOCALIZATION, cartridge_);
    }
    ~ShippedEnglishTest() override { reset_localization_tables(); }

    std::vector<std::uint8_t> cartridge_ = std::vector<std::uint8_t>(0x1000, 0);
};

TEST_F(ShippedEnglishTest, ItLoadsWholeAndOffersEnglish) {
    EXPECT_TRUE(localization_load_messages().empty());
    const auto& tables = localization_tables();
    ASSERT_EQ(tables.languages.size(), 2u);
    EXPECT_EQ(tables.languages[1].code, "en");
    EXPECT_EQ(tables.languages[1].name, "English");
    EXPECT_TRUE(tables.font_loaded);
    // "> " eight times: each choice is the cell of that pair.
    ASSERT_TRUE(tables.translations[1].has_choice_cells);
    EXPECT_EQ(tables.translations[1].choice_cells[0], 0x100u);
    EXPECT_EQ(tables.translations[1].choice_cells[7], 0x100u);
}

TEST_F(ShippedEnglishTest, EveryPrintableCharacterHasAGlyphInTheLeftHalfOfItsCell) {
    const auto& tables = localization_tables();
    for (char c = ' '; c <= '~'; ++c)
        EXPECT_TRUE(tables.glyphs.contains(std::string(1, c))) << c;
    const auto nibble = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t b = tables.font_atlas[(y * 192 + x) / 2];
        return x % 2 == 0 ? b >> 4 : b & 15;
    };
    for (const auto& [glyph, cell] : tables.glyphs) {
        bool drawn = false;
        for (std::uint32_t y = 0; y < 12; ++y) {
            for (std::uint32_t x = 0; x < 12; ++x) {
                const auto v = nibble(12 * (cell & 15u) + x, 12 * (cell >> 4u) + y);
                EXPECT_TRUE(v == 0 || v == 10 || v == 13) << glyph;
                EXPECT_TRUE(v == 0 || x < 6) << glyph << " reaches into the cell's second glyph";
                drawn |= v != 0;
            }
        }
        EXPECT_EQ(drawn, glyph != " ") << glyph;
    }
    LocalizationTextEntry entry;
    entry.max_cells = 24;
    entry.controls = {"red", "white"};
    const auto compiled = native_text_compile("{red}Hello, world!{white}", entry);
    ASSERT_TRUE(compiled);
    EXPECT_EQ(compiled->size(), 2u + 2 * 7 + 2) << "13 characters in 7 cells between the two tokens";
}

}  // namespace shipped_english_test
