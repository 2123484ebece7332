#include "localization/dialogue_font.h"
#include "localization_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace dialogue_font_test {

using localization_test::bmp_image;
using localization_test::Rgb;
using velm::localization::localization_tables;
using velm::localization::native_dialogue_font_load;

class DialogueFontTest : public localization_test::LocalizationFolder {
protected:
    void write_font(const std::string& glyphs, int tile_width = 12, const std::string& atlas = "font.bmp") const {
        write("dialogue_font.json", "{\"tile_width\": " + std::to_string(tile_width) +
                                        ", \"tile_height\": 12, \"atlas\": \"" + atlas + "\", \"glyphs\": " + glyphs +
                                        "}");
    }

    std::string load_error() const {
        try {
            native_dialogue_font_load(folder());
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "loaded";
    }
};

// The sum of the channels picks the value; each pixel lands in its own nibble, even x high.
TEST_F(DialogueFontTest, PixelsBecomeTheGamesFourBitValues) {
    write_bytes("font.bmp", bmp_image(192, 192, [](int x, int y) {
                    if (y == 5 && x == 10)
                        return Rgb{192, 192, 192};
                    if (y == 5 && x == 11)
                        return Rgb{64, 64, 64};
                    if (y == 191 && x == 190)
                        return Rgb{64, 64, 63};
                    if (y == 191 && x == 191)
                        return Rgb{255, 0, 0};
                    if (y == 0 && x == 0)
                        return Rgb{0, 0, 255};
                    return Rgb{0, 0, 0};
                }));
    native_dialogue_font_load(folder());
    const auto& tables = localization_tables();
    ASSERT_TRUE(tables.font_loaded);
    EXPECT_EQ(tables.font_atlas[(5 * 192 + 10) / 2], 0xAD);
    EXPECT_EQ(tables.font_atlas[(191 * 192 + 190) / 2], 0x0D);
    EXPECT_EQ(tables.font_atlas[0], 0xD0);
    std::size_t nonzero = 0;
    for (const auto byte : tables.font_atlas)
        nonzero += byte != 0;
    EXPECT_EQ(nonzero, 3u);
    EXPECT_EQ(tables.glyphs.at(" "), 32);
    EXPECT_EQ(tables.glyphs.at("\u00e9"), 0xE9);
}

TEST_F(DialogueFontTest, ThresholdsOfTheChannelSum) {
    struct Case {
        Rgb colour;
        std::uint8_t value;
    };
    const Case cases[] = {
        {{192, 192, 192}, 10}, {{255, 255, 66}, 10}, {{255, 255, 65}, 13},
        {{64, 64, 64}, 13},    {{64, 64, 63}, 0},    {{0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velm::localization::dialogue_font_pixel_value(c.colour.r, c.colour.g, c.colour.b), c.value);
    }
}

TEST_F(DialogueFontTest, DamagedFontsFailWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* message;
    };
    const Case cases[] = {
        {"tile 11", [&] { write_font(R"({" ": 32})", 11); }, "Expected 12px dialogue font"},
        {"cell 256", [&] { write_font(R"({" ": 32, "A": 256})"); }, "Invalid font code"},
        {"cell -1", [&] { write_font(R"({" ": 32, "A": -1})"); }, "Invalid font code"},
        {"cell 1.5", [&] { write_font(R"({" ": 32, "A": 1.5})"); }, "Invalid font code"},
        {"no space", [&] { write_font(R"({"A": 65})"); }, "Missing space glyph"},
        {"no atlas file", [&] { remove("font.bmp"); }, "Invalid dialogue font bitmap"},
        {"empty atlas", [&] { write("font.bmp", ""); }, "Invalid dialogue font bitmap"},
        {"oversized atlas",
         [&] {
             write_bytes("font.bmp", std::vector<std::uint8_t>(velm::localization::kMaxDialogueFontBitmapBytes + 1));
         },
         "Invalid dialogue font bitmap"},
        {"no bitmap", [&] { write("font.bmp", "not a bitmap"); }, "Missing dialogue font bitmap"},
        {"191 wide", [&] { write_bytes("font.bmp", bmp_image(191, 192, [](int, int) { return Rgb{}; })); },
         "Expected 192x192 font bitmap"},
        {"193 high", [&] { write_bytes("font.bmp", bmp_image(192, 193, [](int, int) { return Rgb{}; })); },
         "Expected 192x192 font bitmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_defaults();
        c.damage();
        EXPECT_EQ(load_error(), c.message);
        EXPECT_FALSE(localization_tables().font_loaded);
        EXPECT_TRUE(localization_tables().glyphs.empty());
    }
}

}  // namespace dialogue_font_test
