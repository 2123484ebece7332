// The game's image blocks read by the texture frames, scroll detection between a flip-book's
// images, and the sprite hooks that measure an animation's cycle and shift its image at the native
// frame's moment.
#include "native/texture_shifts.h"

#include "native/distance_frame_arenas.h"
#include "native/native_scheduler.h"
#include "native/sprite_frame_hooks.h"
#include "native/texture_images.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace texture_shifts_test {

using namespace velm::native_session;

constexpr std::uint32_t kAssetRecords = 0x8047EC00;
constexpr std::uint32_t kBlocks = 0x80300000;
constexpr std::uint32_t kImageTable = 0x80310000;
constexpr std::uint32_t kFrames = 0x80311000;
constexpr std::uint32_t kDelays = 0x80311100;
constexpr std::uint32_t kScript = 0x80311200;
constexpr std::uint32_t kObject = 0x804B1CD0 + 204 * 40;
constexpr std::uint32_t kHandle = 7;
constexpr std::uint32_t kEntry = 0x80409CB0 + 8 * kHandle;
constexpr std::uint32_t kFirstAsset = 100;

// A 32 x 2 texel pattern whose every column differs, so only the exact move matches.
std::uint8_t pattern(std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(7 * x + 101 * y + 3); }

class TextureShiftsTest : public testing::Test {
protected:
    ~TextureShiftsTest() override {
        native_texture_frame_end(ram_.rdram(), nullptr);
        native_texture_reset();
    }
    // A block of one byte per texel, its texels the pattern read from `offset` on, wrapping.
    std::uint32_t plant_scrolled(std::uint32_t n, std::int32_t offset, std::uint32_t width = 32) {
        const std::uint32_t block = kBlocks + 0x100 * n;
        ram_.write_bytes(block, {'B', 'M', 'P', 2, 0, 0, 0, 0});
        ram_.mem().set_u32(block + 8, width);
        ram_.mem().set_u32(block + 12, 2);
        for (std::uint32_t y = 0; y < 2; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const auto from = static_cast<std::uint32_t>((static_cast<std::int32_t>(x) + offset + 64) % 32);
                ram_.mem().set_u8(block + 16 + y * width + x, pattern(from, y));
            }
        }
        ram_.mem().set_u32(kAssetRecords + 20 * (kFirstAsset + n), block);
        ram_.mem().set_u16(kImageTable + 2 * n, static_cast<std::uint16_t>(kFirstAsset + n));
        return block;
    }
    NativeImageInfo image(std::uint32_t n) { return native_texture_asset_image(ram_.rdram(), kFirstAsset + n); }
    // Positions showing images 0..count-1 for four ticks each.
    void plant_animation(std::uint32_t count) {
        for (std::uint32_t p = 0; p < count; ++p) {
            ram_.mem().set_u8(kFrames + p, static_cast<std::uint8_t>(p));
            ram_.mem().set_u8(kDelays + p, 4);
        }
        ram_.mem().set_u8(kFrames + count, 255);
    }

    test_support::GuestRam ram_;
};

TEST_F(TextureShiftsTest, AnImageBlockDecodesOnlyWhenItsHeaderAndIndicesHold) {
    constexpr std::uint32_t kBlock = 0x80320000;
    const auto plant = [&](std::uint32_t at, std::uint32_t width, std::uint8_t last_texels) {
        ram_.write_bytes(at, {'B', 'M', 'P', 5, 0, 0, 0, 3});
        ram_.mem().set_u32(at + 8, width);
        ram_.mem().set_u32(at + 12, 1);
        ram_.write_bytes(at + 16, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0});
        for (std::uint32_t i = 0; i + 1 < width / 2; ++i)
            ram_.mem().set_u8(at + 24 + i, 0x12);
        ram_.mem().set_u8(at + 24 + width / 2 - 1, last_texels);
    };
    plant(kBlock, 4, 0x20);
    const NativeImageInfo info = native_texture_decode_image(ram_.rdram(), kBlock);
    EXPECT_EQ(info, (NativeImageInfo{kBlock, kBlock + 24, kBlock + 16, 4, 1, 5, 3, 8, 1}));
    EXPECT_EQ(native_texture_texel_colour(ram_.rdram(), info, 0, 0), 0x2233) << "the high nibble's index 1";
    EXPECT_EQ(native_texture_texel_colour(ram_.rdram(), info, 1, 0), 0x4455);
    EXPECT_EQ(native_texture_texel_colour(ram_.rdram(), info, 2, 0), 0x4455);
    EXPECT_EQ(native_texture_texel_colour(ram_.rdram(), info, 3, 0), 0x0011);

    plant(kBlock, 4, 0x23);
    EXPECT_FALSE(native_texture_decode_image(ram_.rdram(), kBlock).valid) << "an index equal to the count";
    plant(kBlock + 4, 4, 0x20);
    EXPECT_FALSE(native_texture_decode_image(ram_.rdram(), kBlock + 4).valid) << "not a multiple of 8";
    plant(kBlock, 63, 0x20);
    EXPECT_FALSE(native_texture_decode_image(ram_.rdram(), kBlock).valid) << "an odd width";
    plant(kBlock, 66, 0x20);
    EXPECT_FALSE(native_texture_decode_image(ram_.rdram(), kBlock).valid) << "wider than 64";
}

TEST_F(TextureShiftsTest, TheNearestMoveWithWrapAroundIsFound) {
    struct Case {
        std::int32_t offset;
        NativeTextureShift expected;
    };
    const Case cases[] = {
        {4, {4, 0, 1}},    // moved left by 4
        {-4, {-4, 0, 1}},  // moved right by 4: offset 28 is above half the width
        {16, {16, 0, 1}},  // exactly half the width stays positive
        {0, {0, 0, 1}},
    };
    plant_scrolled(0, 0);
    for (const Case& c : cases) {
        plant_scrolled(1, c.offset);
        EXPECT_EQ(native_texture_find_shift(ram_.rdram(), image(0), image(1)), c.expected) << c.offset;
    }
    plant_scrolled(1, 4);
    ram_.mem().set_u8(kBlocks + 0x100 + 16 + 40, 0);
    EXPECT_FALSE(native_texture_find_shift(ram_.rdram(), image(0), image(1)).found) << "one texel differs";
    plant_scrolled(1, 4, 30);
    EXPECT_FALSE(native_texture_find_shift(ram_.rdram(), image(0), image(1)).found) << "another width";
}

TEST_F(TextureShiftsTest, AScrollCycleTravelsOverAllItsImages) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> offsets;
        bool valid;
        double travel;
    };
    const Case cases[] = {
        {"four moves of 8 that wrap", {0, 8, 16, 24}, true, 32.0},
        {"2, 2 and a jump back of 4", {0, 2, 4}, true, 6.0},
        {"two images", {0, 8}, false, 0.0},
        {"an image that does not move", {0, 8, 8, 24}, false, 0.0},
        {"moves of 2, 4 and back", {0, 2, 6}, false, 0.0},
    };
    for (const Case& c : cases) {
        for (std::uint32_t n = 0; n < c.offsets.size(); ++n)
            plant_scrolled(n, c.offsets[n]);
        plant_animation(static_cast<std::uint32_t>(c.offsets.size()));
        const NativeScrollLayout layout = native_texture_scroll_layout(ram_.rdram(), kFrames, kDelays, kImageTable);
        EXPECT_EQ(layout.valid != 0, c.valid) << c.what;
        if (!c.valid)
            continue;
        EXPECT_EQ(layout.s_travel, c.travel) << c.what;
        EXPECT_EQ(layout.cycle_ticks, 4 * c.offsets.size()) << c.what;
        EXPECT_EQ(layout.offsets.back().s, c.offsets.back()) << c.what;
        EXPECT_EQ(layout.start_ticks.back(), 4 * (c.offsets.size() - 1)) << c.what;
    }
}

// A sprite animation of three images moving by 2, 2 and then back by 4, bound at its last image
// half a tick after the source update, two ticks into that image's four.
class SpriteHooksTest : public TextureShiftsTest {
protected:
    SpriteHooksTest() {
        native_distance_arena_record(0, 0x90000000);
        for (std::uint32_t n = 0; n < 3; ++n)
            plant_scrolled(n, static_cast<std::int32_t>(2 * n));
        plant_animation(3);
        ram_.mem().set_u32(kScript, kFrames);
        ram_.mem().set_u32(kScript + 4, kDelays);
        ram_.mem().set_u8(kScript + 8, 4);
        ram_.mem().set_u8(kScript + 9, 5);
        ram_.mem().set_u8(kObject + 0x6B + 1, 5);
        ram_.mem().set_u32(kObject + 0x74 + 4, kHandle);
        ram_.mem().set_u32(kObject + 0xB8, kImageTable);
        set_entry(2, 2, 0x01);
        ram_.mem().set_u32(0x801A39DC, 3);
        guest_context_clear(&ctx_);
        ctx_.r[reg::a0] = guest_sext32(kObject);
        ctx_.r[reg::a1] = 1;
    }
    ~SpriteHooksTest() override { native_distance_arenas_forget(); }
    void set_entry(std::uint8_t frame, std::uint8_t delay_left, std::uint8_t flags) {
        ram_.mem().set_u32(kEntry, kScript);
        ram_.mem().set_u8(kEntry + 4, delay_left);
        ram_.mem().set_u8(kEntry + 5, frame);
        ram_.mem().set_u8(kEntry + 6, flags);
    }
    NativeSegmentSlot bind() {
        native_texture_source_update(ram_.rdram(), 1'000'000'000);
        NativeFrameClaim claim{};
        {
            const NativeUnpublishedFrameScope scope(&claim);
            native_texture_frame_begin(ram_.rdram(), &ctx_, 1'025'000'000, 0);
        }
        velm::native_session::velm_native_bind_sprite_frame_texture(ram_.rdram(), &ctx_, 0);
        const NativeSegmentSlot pixels = native_texture_frame_state().segments[4];
        EXPECT_EQ(native_texture_frame_state().segments[5].bound_address, 0u) << "a byte per texel has no palette";
        native_texture_frame_end(ram_.rdram(), &ctx_);
        return pixels;
    }

    guest_context ctx_{};
};

TEST_F(SpriteHooksTest, AtTheWrapTheCyclesTravelCarriesTheImageOn) {
    const NativeSegmentSlot pixels = bind();
    EXPECT_EQ(pixels.bound_address, kBlocks + 0x200 + 16);
    EXPECT_EQ(pixels.byte_size, 64u);
    EXPECT_EQ(pixels.shift_active, 1);
    // 1.5 ticks into the image of position 2: the cycle's 9.5 of 12 ticks, 4.75 texels on from its
    // offset of 4; the move to the next image alone would go back by 1.5.
    EXPECT_EQ(pixels.s_shift, 0.75);
    EXPECT_EQ(pixels.t_shift, 0.0);
}

TEST_F(SpriteHooksTest, APlayOnceAnimationTakesOnlyTheMoveToItsNextImage) {
    set_entry(1, 2, 0x03);
    EXPECT_EQ(bind().s_shift, 2 * 1.5 / 4);
    set_entry(2, 2, 0x03);
    const NativeSegmentSlot last = bind();
    EXPECT_EQ(last.shift_active, 1) << "its last image is its next: no motion";
    EXPECT_EQ(last.s_shift, 0.0);
}

TEST_F(SpriteHooksTest, AnAnimationNotRunningOrPastItsDelayIsBoundWithoutAShift) {
    set_entry(2, 2, 0x00);
    const NativeSegmentSlot stopped = bind();
    EXPECT_EQ(stopped.bound_address, kBlocks + 0x200 + 16);
    EXPECT_EQ(stopped.shift_active, 0);
    set_entry(2, 4, 0x01);
    EXPECT_EQ(bind().shift_active, 0) << "the delay counter is not below the image's delay";
}

TEST_F(SpriteHooksTest, TheSourceBoundariesCountTheTicksOfTheCycle) {
    const auto boundary = [&](std::uint32_t kind) {
        velm::native_session::velm_native_sprite_anim_source_boundary(ram_.rdram(), &ctx_, kind);
    };
    EXPECT_THROW_MESSAGE(boundary(1), std::logic_error, "Unmatched bitmap Source update boundary");
    boundary(2);
    EXPECT_EQ(native_texture_frame_state().sprite_clocks[kHandle].script, kScript);
    EXPECT_EQ(native_texture_frame_state().sprite_clocks[kHandle].ticks, 0u);
    // Position 2 with 2 of its 4 ticks left: 8 + 2 ticks run, and the step now taken.
    boundary(0);
    set_entry(2, 1, 0x01);
    boundary(1);
    EXPECT_EQ(native_texture_frame_state().sprite_clocks[kHandle].ticks, 11u);
    EXPECT_EQ(native_texture_frame_state().sprite_clocks[kHandle].last_source_tick, 1u);
    boundary(0);
    boundary(1);
    EXPECT_EQ(native_texture_frame_state().sprite_clocks[kHandle].ticks, 12u);

    // Measured and current: the position is the clock's, 10 ticks before the step and half a tick.
    set_entry(2, 1, 0x01);
    native_texture_frame_state_for_update().sprite_clocks[kHandle].ticks = 11;
    EXPECT_EQ(bind().s_shift, 1.25);
}

}  // namespace texture_shifts_test
