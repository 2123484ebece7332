// Object sounds, the work block's initial values, the fixed-object routines, image block headers,
// light set-up and the debug-print stub.
#include "game/section00/service_wrappers.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "runtime/native_hooks/library_routines.h"
#include "section00_fixture.h"
#include "test_support/guest_functions.h"

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kWork = 0x80200000;
constexpr std::uint32_t kWrapperBlock = 0x80210000;

class ObjectTest : public Section00Test {
protected:
    static constexpr std::uint32_t kIndex = 7;
    ObjectTest() : object(objects::record(kIndex)) { mem.set_u32(object + 0x98, kWork); }
    std::int8_t channel(std::uint32_t slot) const { return mem.s8(kWork + 0x24 + slot); }
    std::uint32_t object;
    test_support::CallRecorder recorder;
};

TEST_F(ObjectTest, PlaySoundStoresTheChannelOrNone) {
    // Effect slots 0-4 hold sounds; no effect table is set, so a start takes a slot with handle 0.
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        velm_sound_slot{mem, kEffectSlots + 8 * n}.handle = n < 5 ? 100 + n : 0;
        velm_sound_slot{mem, kEffectSlots + 8 * n}.id = -1;
    }
    call().arg(object).arg(2).arg(0x33).arg(0x44).call(velm_object_play_sound);
    EXPECT_EQ(channel(2), 5);
    EXPECT_EQ(velm_sound_slot(mem, kEffectSlots + 8 * 5).id, 0x33);
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        velm_sound_slot{mem, kEffectSlots + 8 * n}.handle = 100 + n;  // every channel busy
    }
    call().arg(object).arg(3).arg(0x33).arg(0).call(velm_object_play_sound);
    EXPECT_EQ(channel(3), -1);
}

TEST_F(ObjectTest, StopAndParameterUseTheStoredChannelAndKeepIt) {
    constexpr std::uint32_t kPlayers = 0x80300000;
    constexpr std::uint32_t kHandle = 77;
    mem.set_u32(kPlayerArray, kPlayers);
    mem.set_s32(kPlayerCount, 5);
    const velm_sound_player sounding{mem, kPlayers + 4 * velm_sound_player::kSize};
    sounding.handle = kHandle;
    sounding.stream = 0x80310000;
    sounding.fade = -1;
    sounding.volume = 128;
    velm_sound_slot{mem, kEffectSlots + 8 * 9}.handle = kHandle;
    mem.set_s8(kWork + 0x24, -1);
    mem.set_s8(kWork + 0x25, 9);
    call().arg(object).arg(0).call(velm_object_stop_sound);
    call().arg(object).arg(0).arg(1).call(velm_object_sound_set_param);
    EXPECT_EQ(sounding.fade, -1) << "no channel: nothing stops";
    EXPECT_EQ(sounding.volume, 128);
    call().arg(object).arg(1).call(velm_object_stop_sound);
    call().arg(object).arg(1).call(velm_object_stop_sound);
    call().arg(object).arg(1).arg(0x1234).call(velm_object_sound_set_param);
    EXPECT_EQ(sounding.fade, 0) << "the sound on channel 9 ends at the next sequencer call";
    EXPECT_EQ(sounding.fade_length, 1);
    EXPECT_EQ(sounding.volume, 0x1234);
    EXPECT_EQ(channel(1), 9);
}

TEST_F(Section00Test, WorkBlockInitialValues) {
    mem.fill(kWork, 0x5A, 256);
    call().arg(kWork).call(velm_object_work_init);
    // Offsets not listed keep their value: the padding bytes +0x2D..+0x2F, +0x46/+0x47, +0xCB, +0xE6/+0xE7 and past
    // the block.
    for (const std::uint32_t kept : {0x2Du, 0x2Eu, 0x2Fu, 0x46u, 0x47u, 0xCBu, 0xE6u, 0xE7u, 0xF4u}) {
        EXPECT_EQ(mem.u8(kWork + kept), 0x5A) << std::hex << kept;
    }
    EXPECT_EQ(mem.u32(kWork + 0x18), 0u);
    EXPECT_EQ(mem.u32(kWork + 0x1C), 0u);
    EXPECT_EQ(mem.u16(kWork + 0x20), 0u);
    EXPECT_EQ(mem.s16(kWork + 0x22), -1);
    EXPECT_EQ(mem.u32(kWork + 0x24), 0xFFFFFFFFu);
    EXPECT_EQ(mem.u8(kWork + 0x2C), 0u);
    EXPECT_EQ(mem.f32(kWork + 0x30), 1.0f);
    EXPECT_EQ(mem.u16(kWork + 0x44), 0u);
    EXPECT_EQ(mem.u32(kWork + 0x78), 0u);
    for (std::uint32_t offset = 0x7C; offset <= 0xBC; offset += 2) {
        EXPECT_EQ(mem.s16(kWork + offset), -1) << std::hex << offset;
    }
    EXPECT_EQ(mem.u16(kWork + 0xBE), 0u);
    EXPECT_EQ(mem.u16(kWork + 0xC2), 0u);
    EXPECT_EQ(mem.s16(kWork + 0xD4), -1);
    EXPECT_EQ(mem.u8(kWork + 0xDF), 0u);
    EXPECT_EQ(mem.u16(kWork + 0xE4), 0x7FFF);
    EXPECT_EQ(mem.u32(kWork + 0xF0), 0u);
}

TEST_F(ObjectTest, FixedObjectRoutines) {
    constexpr std::uint32_t kDisplayList = 0x80220000;
    constexpr std::uint32_t kArea = 0x8010E418;
    mem.set_u32(kDisplayListPointer, kDisplayList);
    mem.set_u32(kCurrentWorkArea, kArea);
    mem.set_f32(object + 0x14, 1.0f);
    call().arg(kIndex).call(velm_object_turn_step);
    call().arg(kIndex).call(velm_object_draw_simple);
    EXPECT_EQ(mem.f32(object + 0x14), 1.0f);  // state 0: nothing
    EXPECT_EQ(mem.u32(kDisplayListPointer), kDisplayList);

    call().arg(kIndex).call(velm_object_setup_fixed_part);
    EXPECT_EQ(mem.s32(object + 0x94), 1);
    EXPECT_EQ(mem.u8(object + 0x6B), 1) << "part slot 0 holds asset data";
    EXPECT_EQ(mem.u32(object + 0x74), kFixedModelDisplayList);
    call().arg(kIndex).call(velm_object_turn_step);
    EXPECT_FLOAT_EQ(mem.f32(object + 0x14), 359.0f);
    call().arg(kIndex).call(velm_object_draw_simple);
    EXPECT_EQ(mem.u8(object + 0x6A), 1) << "the object matrix is built";
    // The matrix is loaded as the draw matrix of the first slot, then the attachment of part slot 0
    // is called from the display list.
    EXPECT_EQ(ram.read_words(kDisplayList, 4),
              (std::vector<std::uint32_t>{0xDA380003, kArea + 0x140, 0xDE000000, kFixedModelDisplayList}));
    EXPECT_EQ(mem.u32(kDisplayListPointer), kDisplayList + 16);
}

class ImageBlockTest : public Section00Test {
protected:
    void block(std::uint8_t kind, std::uint32_t palette_count, std::uint32_t width = 32, std::uint32_t height = 16) {
        mem.set_u8(kWrapperBlock + 3, kind);
        mem.set_u32(kWrapperBlock + 4, palette_count);
        mem.set_u32(kWrapperBlock + 8, width);
        mem.set_u32(kWrapperBlock + 12, height);
    }
    std::uint32_t accessor(guest_func fn) { return call().arg(kWrapperBlock).call(fn).v0(); }
};

TEST_F(ImageBlockTest, PixelsFollowThePaletteRoundedToEightBytes) {
    struct Case {
        std::uint8_t kind;
        std::uint32_t palette_count;
        std::uint32_t pixels, palette, texel_bits;
    };
    const Case cases[] = {
        {5, 16, kWrapperBlock + 48, kWrapperBlock + 16, 4},
        {5, 17, kWrapperBlock + 56, kWrapperBlock + 16, 4},
        {6, 256, kWrapperBlock + 16 + 512, kWrapperBlock + 16, 8},
        {6, 0x10003, kWrapperBlock + 24, kWrapperBlock + 16,
         8},  // only the low halfword of the count places the pixels
        {3, 16, kWrapperBlock + 16, 0, 8},
        {4, 0, kWrapperBlock + 16, 0, 8},
    };
    for (const Case& c : cases) {
        block(c.kind, c.palette_count);
        EXPECT_EQ(accessor(velm_image_block_pixels), c.pixels) << int{c.kind} << " " << c.palette_count;
        EXPECT_EQ(accessor(velm_image_block_palette), c.palette) << int{c.kind};
        EXPECT_EQ(accessor(velm_image_block_texel_bits), c.texel_bits) << int{c.kind};
        EXPECT_EQ(accessor(velm_image_block_palette_count), c.palette_count);
    }
}

TEST_F(ImageBlockTest, LocalizedReplacementTakesPrecedence) {
    block(5, 16);
    velm_native_image_block_pixels.install([](std::uint8_t*, guest_context* c) {
        guest_return(c, 0x80300000);
        return true;
    });
    EXPECT_EQ(accessor(velm_image_block_pixels), 0x80300000u);
    velm_native_image_block_pixels.install([](std::uint8_t*, guest_context*) { return false; });
    EXPECT_EQ(accessor(velm_image_block_pixels), kWrapperBlock + 48);
    velm_native_image_block_pixels.uninstall();
}

TEST_F(ImageBlockTest, ReadHeaderStoresThroughSixPointers) {
    constexpr std::uint32_t kOut = 0x80220000;
    block(5, 17, 64, 48);
    call()
        .arg(kWrapperBlock)
        .arg(kOut)
        .arg(kOut + 4)
        .arg(kOut + 8)
        .arg(kOut + 12)
        .arg(kOut + 16)
        .arg(kOut + 20)
        .call(velm_image_block_read_header);
    EXPECT_EQ(ram.read_words(kOut, 6),
              (std::vector<std::uint32_t>{kWrapperBlock + 56, kWrapperBlock + 16, 64, 48, 17, 4}));
    EXPECT_EQ(call().arg(4).call(velm_texel_size_not_4bit).v0(), 0u);
    EXPECT_EQ(call().arg(8).call(velm_texel_size_not_4bit).v0(), 1u);
}

TEST_F(Section00Test, LightAndViewBytes) {
    call().arg(0x101).arg(0xFF).arg(0x80).arg(2).call(velm_light_set_direction);
    EXPECT_EQ(ram.read_bytes(kLightRecords + 16 + 8, 3), (std::vector<std::uint8_t>{0x01, 0xFF, 0x80}));
    call().arg(1).arg(2).arg(3).arg(4).arg(0x105).arg(6).call(velm_set_view_light_params);
    const std::uint8_t expected[6] = {1, 2, 3, 4, 5, 6};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(mem.u8(kViewLightParams[i]), expected[i]) << i;
    }
}

TEST_F(Section00Test, DebugPrintHomesItsArgumentsAndPrintsNothing) {
    call().arg(0x11).arg(0x22).arg(0x33).arg(0x44).call(velm_debug_print);
    EXPECT_EQ(ram.read_words(kStackTop, 4), (std::vector<std::uint32_t>{0x11, 0x22, 0x33, 0x44}));
    mem.set_u32(kFramebufferBackgroundSwitch, 1);
    call().call(velm_fb_background_off);
    EXPECT_EQ(mem.u32(kFramebufferBackgroundSwitch), 0u);
}

TEST_F(Section00Test, AfterTheResetWarningTheRspProgramCounterIsReset) {
    ctx.r[reg::v0] = 77;
    EXPECT_EQ(call().call(velm_after_pre_nmi).s_v0(), 0);  // no RSP task in flight
}

}  // namespace
