#include "localization/image_hooks.h"

#include "localization/localization_tables.h"
#include "localization/text_hooks.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace image_hooks_test {

using namespace velm::localization;
using testing::ElementsAre;

constexpr std::uint32_t kDrawImage = 0x8002A844;
constexpr std::uint32_t kSp = 0x80350000;
constexpr std::uint32_t kPixels = 0x80200100;
constexpr std::uint32_t kPalette = 0x80200000;

struct DrawCall {
    std::uint32_t pixels, palette, format;
    bool operator==(const DrawCall&) const = default;
};

class ImageHooksTest : public testing::Test {
protected:
    ImageHooksTest() {
        reset_localization_tables();
        runtime::init_guest_heap(ram_.rdram(), runtime::kModCodeAddress);
        auto& tables = localization_tables();
        tables.languages = {original_language(), {"en", "English"}};
        tables.translations.resize(2);
        tables.font_atlas[0] = 0xAB;
        tables.font_atlas[kDialogueFontAtlasBytes - 1] = 0xCD;
        // Two records of one size and format: the first whose bytes the game draws wins.
        add_record({0x00, 0x00, 0x7C, 0x01, 0x03, 0xE1, 0x00, 0x3F}, {9, 9, 9, 9, 9, 9, 9, 9});
        add_record({0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F}, {0, 1, 2, 3, 3, 2, 1, 0});
        LocalizedTextureImage first;
        first.pixels = {5, 5, 5};
        first.palette = {1, 2};
        LocalizedTextureImage second;
        second.pixels = {7, 6, 5, 4};
        second.palette = {0x12, 0x34, 0x56};
        second.material_pixels = {0x21, 0x43};
        tables.texture_tables = {{}, {first, second}};
        ram_.write_bytes(kPalette, {0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F});
        ram_.write_bytes(kPixels, {0, 1, 2, 3, 3, 2, 1, 0});
        test_support::add_guest_function(kDrawImage, [this](std::uint8_t* rdram, guest_context* ctx) {
            const GuestMemory mem{rdram};
            const auto sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
            calls_.push_back({mem.u32(sp + 24), mem.u32(sp + 28), mem.u32(sp + 32)});
            ctx->r[reg::v0] = 0x77;
        });
        guest_context_clear(&ctx_);
        selected_language().store(1);
    }
    ~ImageHooksTest() override { reset_localization_tables(); }

    void add_record(std::vector<std::uint8_t> palette, std::vector<std::uint8_t> pixels) {
        LocalizedTextureRecord r;
        r.width = 4;
        r.height = 2;
        r.format = 1;
        r.palette_bytes = 8;
        r.palette = palette;
        r.data = palette;
        r.data.insert(r.data.end(), pixels.begin(), pixels.end());
        for (std::size_t i = 0; i < r.data.size(); i += 4)
            std::reverse(r.data.begin() + i, r.data.begin() + i + 4);
        auto& textures = localized_texture_tables();
        textures.keys[texture_key(4, 2, 1)].push_back(static_cast<std::uint32_t>(textures.records.size()));
        textures.records.push_back(r);
    }

    bool draw(std::uint32_t format = 1, std::uint32_t width = 4) {
        calls_.clear();
        ctx_.r[reg::sp] = guest_sext32(kSp);
        ctx_.r[reg::a2] = width;
        ctx_.r[reg::a3] = 2;
        ctx_.r[reg::v0] = 0;
        ram_.mem().set_u32(kSp + 24, kPixels);
        ram_.mem().set_u32(kSp + 28, kPalette);
        ram_.mem().set_u32(kSp + 32, format);
        return velm_native_localized_draw_image(ram_.rdram(), &ctx_);
    }

    const LocalizedTextureImage& second() const { return localization_tables().texture_tables[1][1]; }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    std::vector<DrawCall> calls_;
};

TEST_F(ImageHooksTest, InstallPlacesTheAtlasAndEveryPicture) {
    native_localized_assets_install(ram_.rdram());
    EXPECT_EQ(ram_.mem().u8(kDialogueFontAtlas), 0xAB);
    EXPECT_EQ(ram_.mem().u8(kDialogueFontAtlas + kDialogueFontAtlasBytes - 1), 0xCD);
    const auto& image = second();
    ASSERT_NE(image.pixels_address, 0u);
    ASSERT_NE(image.material_address, 0u);
    EXPECT_EQ(localization_tables().texture_tables[1][0].material_address, 0u);
    const auto read = [&](std::uint32_t address, std::size_t n) {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(ram_.mem().u8(address + static_cast<std::uint32_t>(i)));
        return out;
    };
    EXPECT_THAT(read(image.pixels_address, 4), ElementsAre(7, 6, 5, 4));
    EXPECT_THAT(read(image.palette_address, 3), ElementsAre(0x12, 0x34, 0x56));
    EXPECT_THAT(read(image.material_address, 2), ElementsAre(0x21, 0x43));
    native_localization_reset();
    EXPECT_EQ(second().pixels_address, 0u);
    EXPECT_EQ(second().material_address, 0u);
}

// The game's own draw runs on the translated picture only where the guest holds exactly the
// record's palette and pixels; its stack words are the game's again afterwards.
TEST_F(ImageHooksTest, DrawReplacesOnlyTheRecordsOwnBytes) {
    EXPECT_FALSE(draw()) << "nothing installed";
    native_localized_assets_install(ram_.rdram());
    ASSERT_TRUE(draw());
    EXPECT_THAT(calls_, ElementsAre(DrawCall{second().pixels_address, second().palette_address, 1}));
    EXPECT_EQ(ram_.mem().u32(kSp + 24), kPixels);
    EXPECT_EQ(ram_.mem().u32(kSp + 28), kPalette);
    EXPECT_EQ(ram_.mem().u32(kSp + 32), 1u);
    EXPECT_EQ(ctx_.r[reg::v0], 0x77u) << "the copy's registers come back";

    EXPECT_FALSE(draw(0)) << "another format";
    EXPECT_FALSE(draw(2));
    EXPECT_FALSE(draw(1, 5)) << "another size";
    ram_.mem().set_u8(kPixels + 7, 1);
    EXPECT_FALSE(draw()) << "a pixel differs";
    ram_.mem().set_u8(kPixels + 7, 0);
    ram_.mem().set_u8(kPalette + 3, 0);
    EXPECT_FALSE(draw()) << "a colour differs";
    ram_.mem().set_u8(kPalette + 3, 1);
    selected_language().store(0);
    EXPECT_FALSE(draw());
    EXPECT_TRUE(calls_.empty());
}

// Where the game takes an image's pixel address itself, a material record's translation answers,
// but only for a block whose header gives the record's size and format and whose palette and
// pixels are the record's.
TEST_F(ImageHooksTest, ImagePixelsOfAMaterialRecordComeFromItsTranslation) {
    constexpr std::uint32_t kBlock = 0x80201000;
    localized_texture_tables().records[1].material = true;
    const auto plant = [&](std::uint8_t format, std::vector<std::uint8_t> palette, std::vector<std::uint8_t> pixels) {
        ram_.write_bytes(kBlock, {'B', 'M', 'P', format, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 2});
        ram_.write_bytes(kBlock + 16, palette);
        ram_.write_bytes(kBlock + 24, pixels);
    };
    const auto pixels_of = [&](std::uint32_t block) {
        ctx_.r[reg::a0] = guest_sext32(block);
        ctx_.r[reg::v0] = 0x55;
        const bool answered = velm_native_localized_image_pixels(ram_.rdram(), &ctx_);
        EXPECT_EQ(answered, static_cast<std::uint32_t>(ctx_.r[reg::v0]) != 0x55u);
        return answered ? static_cast<std::uint32_t>(ctx_.r[reg::v0]) : 0u;
    };
    const std::vector<std::uint8_t> second_palette{0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F};
    const std::vector<std::uint8_t> second_pixels{0, 1, 2, 3, 3, 2, 1, 0};
    plant(6, second_palette, second_pixels);
    EXPECT_EQ(pixels_of(kBlock), 0u) << "nothing installed";
    native_localized_assets_install(ram_.rdram());
    EXPECT_EQ(pixels_of(kBlock), second().material_address);

    struct Case {
        std::uint8_t format;
        std::vector<std::uint8_t> palette, pixels;
        const char* why;
    };
    const Case cases[] = {
        {6,
         {0x00, 0x00, 0x7C, 0x01, 0x03, 0xE1, 0x00, 0x3F},
         {9, 9, 9, 9, 9, 9, 9, 9},
         "the first record has no material"},
        {5, second_palette, second_pixels, "a 4-bit block of that size has no record"},
        {2, second_palette, second_pixels, "a block of another kind"},
        {6, second_palette, {0, 1, 2, 3, 3, 2, 1, 1}, "a pixel differs"},
        {6, {0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3E}, second_pixels, "a colour differs"},
    };
    for (const Case& c : cases) {
        plant(c.format, c.palette, c.pixels);
        EXPECT_EQ(pixels_of(kBlock), 0u) << c.why;
    }
    plant(6, second_palette, second_pixels);
    EXPECT_EQ(pixels_of(0x807FFFF4), 0u) << "a block too near the top of the game's RAM";
    selected_language().store(0);
    EXPECT_EQ(pixels_of(kBlock), 0u) << "the original language";
}

TEST_F(ImageHooksTest, PhysicalMaterialAddressesBecomeTheirKseg0Form) {
    native_localized_assets_install(ram_.rdram());
    const std::uint32_t physical = second().material_address - 0x80000000u;
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {physical, second().material_address},
        {physical + 4, physical + 4},
        {second().material_address, second().material_address},
        {0x00700000, 0x00700000},
    };
    for (const auto& [s0, expected] : cases) {
        ctx_.r[reg::s0] = guest_sext32(s0);
        velm_native_localized_texture_address(ram_.rdram(), &ctx_);
        EXPECT_EQ(static_cast<std::uint32_t>(ctx_.r[reg::s0]), expected);
    }
}

}  // namespace image_hooks_test
