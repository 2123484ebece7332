// Native texture frames on synthetic guest RAM and one recorded arena: the frame's share of a tick,
// its ownership, address resolution through the segment slots, placing copies at the arena's top,
// the display-list rewriting with its tile shifts and copies, and the material builder's bracket
// with the restore at the frame build's end.
#include "native/texture_frames.h"

#include "native/display_list_rewrite.h"
#include "native/distance_frame_arenas.h"
#include "native/material_builder_boundary.h"
#include "native/native_scheduler.h"
#include "runtime/native_hooks/models.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <stdexcept>
#include <vector>

namespace texture_frames_test {

using namespace velm::native_session;
using testing::ElementsAre;

constexpr std::uint32_t kDisplayListPointer = 0x801B1424;
constexpr std::uint32_t kRetracesPerStep = 0x801A39DC;
constexpr std::uint32_t kArena = 0x90000000;
constexpr std::uint32_t kListStart = kArena + 0x400000;
constexpr std::uint32_t kTop = kArena + 0x800000 - 256;
constexpr std::int64_t kSourceTime = 1'000'000'000;

class TextureFramesTest : public testing::Test {
protected:
    TextureFramesTest() {
        native_distance_arena_record(0, kArena);
        ram_.mem().set_u32(kDisplayListPointer, kListStart);
        ram_.mem().set_u32(kRetracesPerStep, 2);
        claim_.bank = 0;
        guest_context_clear(&ctx_);
        // As the distance storage answers: an arena address keeps its KSEG0 form.
        velm_native_distance_physical_address.install([](std::uint32_t address) {
            return native_distance_arena_contains(address, 8) ? address : address & 0x1FFFFFFFu;
        });
    }
    ~TextureFramesTest() override {
        native_texture_frame_end(ram_.rdram(), &ctx_);
        native_texture_reset();
        native_distance_arenas_forget();
        velm_native_distance_physical_address.uninstall();
    }
    void begin(std::int64_t time = kSourceTime) {
        const NativeUnpublishedFrameScope scope(&claim_);
        native_texture_frame_begin(ram_.rdram(), &ctx_, time, 0);
    }
    NativeSegmentSlot& slot(std::size_t i) { return native_texture_frame_state_for_update().segments[i]; }
    void write_list(std::uint32_t at, const std::vector<std::uint32_t>& words) {
        for (std::size_t i = 0; i < words.size(); ++i)
            ram_.mem().set_u32(at + 4 * static_cast<std::uint32_t>(i), words[i]);
    }
    std::vector<std::uint32_t> words_at(std::uint32_t at, std::size_t n) { return ram_.read_words(at, n); }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    NativeFrameClaim claim_{};
};

TEST_F(TextureFramesTest, TheFrameShowsItsShareOfTheTickSinceTheLastSourceUpdate) {
    struct Case {
        const char* what;
        bool update;
        std::uint8_t* owner;
        std::uint32_t fields;
        std::int64_t time;
        std::uint64_t expected;
    };
    test_support::GuestRam other;
    const Case cases[] = {
        {"half a two-field tick and a little", true, ram_.rdram(), 2, kSourceTime + 16'666'667, 0x3FE00000055E63B9},
        {"half a three-field tick", true, ram_.rdram(), 3, kSourceTime + 25'000'000, std::bit_cast<std::uint64_t>(0.5)},
        {"before the update", true, ram_.rdram(), 2, kSourceTime - 1, 0},
        {"more than a tick after it", true, ram_.rdram(), 2, kSourceTime + 40'000'000,
         std::bit_cast<std::uint64_t>(1.0)},
        {"the update came from another guest RAM", true, other.rdram(), 2, kSourceTime + 16'666'667, 0},
        {"no update yet", false, ram_.rdram(), 2, kSourceTime + 16'666'667, 0},
    };
    for (const Case& c : cases) {
        native_texture_reset();
        if (c.update)
            native_texture_source_update(c.owner, kSourceTime);
        ram_.mem().set_u32(kRetracesPerStep, c.fields);
        begin(c.time);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(native_texture_frame_state().frame_fraction), c.expected) << c.what;
        EXPECT_EQ(native_texture_frame_state().arena_low, kListStart);
        EXPECT_EQ(native_texture_frame_state().arena_top, kTop);
        native_texture_frame_end(ram_.rdram(), &ctx_);
    }
}

TEST_F(TextureFramesTest, AFrameBelongsToTheNativeBuildOfItsBank) {
    EXPECT_THROW_MESSAGE(native_texture_frame_begin(ram_.rdram(), &ctx_, 0, 0), std::logic_error,
                         "Invalid texture frame ownership")
        << "outside a native frame build";
    {
        const NativeUnpublishedFrameScope scope(&claim_);
        EXPECT_THROW_MESSAGE(native_texture_frame_begin(ram_.rdram(), &ctx_, 0, 1), std::logic_error,
                             "Invalid texture frame ownership")
            << "another bank";
    }
    EXPECT_EQ(native_texture_frame_state().frame_open, 0);
    begin();
    slot(3).bound_address = 0x80200000;
    EXPECT_THROW_MESSAGE(begin(), std::logic_error, "Invalid texture frame ownership") << "twice";
    EXPECT_EQ(slot(3).bound_address, 0x80200000u) << "the failed begin changed nothing";
    EXPECT_THROW_MESSAGE(native_texture_reset(), std::logic_error, "Texture reset inside frame");
    native_texture_frame_end(ram_.rdram(), &ctx_);
    EXPECT_EQ(slot(3).bound_address, 0u) << "the frame's slots end with it";
    native_texture_source_update(ram_.rdram(), 5);
    native_texture_reset();
    EXPECT_EQ(native_texture_frame_state().source_tick, 0u);
    EXPECT_EQ(native_texture_frame_state().source_owner, nullptr);
}

TEST_F(TextureFramesTest, ImageAddressesResolveThroughTheSegmentSlots) {
    begin();
    slot(6).bound_address = 0x80200000;
    slot(7).bound_address = 0x807FFFF0;
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x00123456, 0x80123456}, {0x06000010, 0x80200010}, {0x05000010, 0},          {0x07000010, 0},
        {0x0700000F, 0x807FFFFF}, {0x12000000, 0},          {0x80400000, 0x80400000}, {0x80800000, 0},
        {kArena + 8, kArena + 8}, {0x907FFFF8, 0x907FFFF8}, {0x907FFFFC, 0},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(native_texture_resolve_address(word), expected) << std::hex << word;
}

TEST_F(TextureFramesTest, CopiesArePlacedAtTheTopKeeping64KiBAboveTheGamesList) {
    EXPECT_EQ(native_texture_arena_alloc(ram_.rdram(), {1}), 0u) << "no frame, no arena room";
    begin();
    EXPECT_EQ(native_texture_arena_alloc(ram_.rdram(), {0x11, 0x22, 0x33}), kTop - 16);
    EXPECT_THAT(words_at(kTop - 16, 3), ElementsAre(0x11, 0x22, 0x33));
    EXPECT_EQ(native_texture_frame_state().arena_top, kTop - 16);
    // The game's list now ends exactly 64 KiB + 8 bytes below the room's top.
    ram_.mem().set_u32(kDisplayListPointer, kTop - 16 - 8 - 0x10000);
    EXPECT_EQ(native_texture_arena_alloc(ram_.rdram(), {1, 2, 3}), 0u);
    EXPECT_EQ(native_texture_frame_state().arena_top, kTop - 16) << "a refusal moves nothing";
    EXPECT_EQ(native_texture_arena_alloc(ram_.rdram(), {1, 2}), kTop - 24);
    ram_.mem().set_u32(kDisplayListPointer, kListStart - 8);
    EXPECT_EQ(native_texture_arena_alloc(ram_.rdram(), {1}), 0u) << "the game's list is not in the arena";
}

constexpr std::uint32_t kImage = 0x80200000;
constexpr std::uint32_t kSetTileMask5 = 0x00000050;  // tile 0, mask S 5, wrapping
std::uint32_t tile_size(std::uint32_t s, std::uint32_t t) { return s << 12 | t; }

TEST_F(TextureFramesTest, ATileSizeMovesByTheShiftOfTheImageLoadedBeforeIt) {
    begin();
    slot(4) = {.bound_address = kImage,
               .width = 32,
               .height = 16,
               .byte_size = 512,
               .s_shift = 1.25,
               .t_shift = -0.5,
               .shift_active = 1};
    struct Case {
        const char* what;
        bool image_first;
        std::uint32_t tile;
        std::uint32_t ul, lr;
        std::uint32_t expected_ul, expected_lr;
    };
    const std::uint32_t t_wrap = 4u << 14;  // mask T 4
    const Case cases[] = {
        {"S by 5 quarter texels, wrapping at 128", true, kSetTileMask5, tile_size(0, 0), tile_size(124, 0),
         tile_size(123, 0), tile_size(247, 0)},
        {"no image with a shift before it", false, kSetTileMask5, tile_size(0, 0), tile_size(124, 0), tile_size(0, 0),
         tile_size(124, 0)},
        {"clamped along S; T by -2 wrapping at 64", true, kSetTileMask5 | 0x200 | t_wrap, tile_size(0, 10),
         tile_size(124, 60), tile_size(0, 12), tile_size(124, 62)},
        {"a mask other than the width", true, 0x00000040, tile_size(0, 0), tile_size(124, 0), tile_size(0, 0),
         tile_size(124, 0)},
        {"a reversed rectangle", true, kSetTileMask5, tile_size(8, 0), tile_size(4, 0), tile_size(8, 0),
         tile_size(4, 0)},
    };
    for (const Case& c : cases) {
        NativeDisplayListWalk walk;
        NativeVisitedLists visited;
        std::uint32_t w0 = 0xFD100000, w1 = 0x04000000;
        if (c.image_first) {
            EXPECT_FALSE(native_texture_rewrite_command(ram_.rdram(), w0, w1, 0, visited, walk)) << c.what;
        }
        w0 = 0xF5100000, w1 = c.tile;
        native_texture_rewrite_command(ram_.rdram(), w0, w1, 0, visited, walk);
        w0 = 0xF2000000 | c.ul, w1 = c.lr;
        const bool changed = native_texture_rewrite_command(ram_.rdram(), w0, w1, 0, visited, walk);
        EXPECT_EQ(w0 & 0xFFFFFF, c.expected_ul) << c.what;
        EXPECT_EQ(w1 & 0xFFFFFF, c.expected_lr) << c.what;
        EXPECT_EQ(changed, c.expected_ul != c.ul) << c.what;
    }
}

constexpr std::uint32_t kList = 0x80210000;
constexpr std::uint32_t kReplacement = 0x90300000;  // a native copy in the arena

TEST_F(TextureFramesTest, ACalledListIsCopiedWithItsImagesRedirected) {
    begin();
    slot(5) = {.bound_address = kImage, .byte_size = 0x100, .replacement_pixels = kReplacement};
    // Loads an image of segment 5, calls itself, rebinds segment 5, loads it again.
    write_list(kList, {0xFD100000, 0x05000040, 0xDE000000, kList, 0xDB060014, 0x00250000, 0xFD100000, 0x05000040,
                       0xDF000000, 0});
    NativeDisplayListWalk walk;
    NativeVisitedLists visited;
    std::uint32_t w0 = 0xDE000000, w1 = kList - 0x80000000u;
    ASSERT_TRUE(native_texture_rewrite_command(ram_.rdram(), w0, w1, 0, visited, walk));
    EXPECT_NE(w1, kList - 0x80000000u);
    EXPECT_THAT(words_at(w1, 10), ElementsAre(0xFD100000, kReplacement + 0x40, 0xDE000000, kList, 0xDB060014,
                                              0x00250000, 0xFD100000, 0x05000040, 0xDF000000, 0))
        << "the inner call keeps its address; after the rebinding nothing is replaced";
    EXPECT_EQ(slot(5).bound_address, 0x80250000u);
    EXPECT_TRUE(visited.empty());

    // Once more under the first segment state: the same copy, and the walk's rebinding replayed.
    slot(5) = {.bound_address = kImage, .byte_size = 0x100, .replacement_pixels = kReplacement};
    const std::uint32_t first = w1;
    const std::uint32_t top = native_texture_frame_state().arena_top;
    EXPECT_EQ(native_texture_rewrite_display_list(ram_.rdram(), kList, 1, visited, walk), first);
    EXPECT_EQ(native_texture_frame_state().arena_top, top);
    EXPECT_EQ(slot(5).bound_address, 0x80250000u);
}

TEST_F(TextureFramesTest, AListThatCannotBeRewrittenKeepsItsAddress) {
    begin();
    slot(5) = {.bound_address = kImage, .byte_size = 0x100, .replacement_pixels = kReplacement};
    std::vector<std::uint32_t> endless;
    for (int i = 0; i < 2048; ++i) {
        endless.push_back(0xFD100000);
        endless.push_back(0x05000000);
    }
    write_list(kList, endless);
    write_list(kList + 8 * 2048, {0xDF000000, 0});
    NativeDisplayListWalk walk;
    NativeVisitedLists visited;
    EXPECT_EQ(native_texture_rewrite_display_list(ram_.rdram(), kList, 0, visited, walk), kList)
        << "2048 commands without an end";
    write_list(kList + 8 * 2047, {0xDF000000, 0});
    EXPECT_NE(native_texture_rewrite_display_list(ram_.rdram(), kList, 0, visited, walk), kList) << "with one";
    EXPECT_EQ(native_texture_rewrite_display_list(ram_.rdram(), kList + 4, 0, visited, walk), kList + 4) << "unaligned";
    EXPECT_EQ(native_texture_rewrite_display_list(ram_.rdram(), kList, 9, visited, walk), kList) << "too deep";
}

constexpr std::uint32_t kMaterial = 0x80230000;
constexpr std::uint32_t kPointerWord = 0x80240000;

TEST_F(TextureFramesTest, TheBuildersCommandsAreRewrittenAndPutBackWhenTheListRunsIntoTheCopies) {
    begin();
    ram_.mem().set_u32(kMaterial, 0x47494D4F);
    ram_.mem().set_u32(kMaterial + 44, 0x100);
    ram_.mem().set_u32(kMaterial + 68, 2);
    ram_.mem().set_u32(kMaterial + 76, 3);
    const std::uint32_t start = kListStart + 0x40;
    ram_.mem().set_u32(kPointerWord, start);
    ctx_.r[reg::a0] = guest_sext32(kPointerWord);
    ctx_.r[reg::a2] = guest_sext32(kMaterial);
    velm::native_session::velm_native_material_builder_boundary(ram_.rdram(), &ctx_, 0);
    EXPECT_EQ(slot(2).bound_address, kMaterial);
    EXPECT_EQ(slot(3).bound_address, kMaterial + 0x100);

    slot(3).replacement_pixels = kReplacement;
    slot(3).byte_size = 0x80;
    write_list(start, {0xFD100000, 0x03000020, 0xFD100000, 0x03000080, 0xE7000000, 0});
    ctx_.r[reg::v0] = guest_sext32(start + 24);
    velm::native_session::velm_native_material_builder_boundary(ram_.rdram(), &ctx_, 1);
    EXPECT_THAT(words_at(start, 6),
                ElementsAre(0xFD100000, kReplacement + 0x20, 0xFD100000, 0x03000080, 0xE7000000, 0));
    EXPECT_THAT(native_texture_frame_state().rewrite_log,
                ElementsAre(NativeRewriteLogEntry{start, 0xFD100000, 0x03000020, 0xFD100000, kReplacement + 0x20}));
    EXPECT_THROW_MESSAGE(velm::native_session::velm_native_material_builder_boundary(ram_.rdram(), &ctx_, 1),
                         std::logic_error, "Unmatched material builder boundary");

    ram_.mem().set_u32(kDisplayListPointer, kTop);
    velm_native_material_rewrite_restore(ram_.rdram());
    EXPECT_EQ(ram_.mem().u32(start + 4), kReplacement + 0x20) << "the list stopped at the top";
    ram_.mem().set_u32(kDisplayListPointer, kTop + 8);
    velm_native_material_rewrite_restore(ram_.rdram());
    EXPECT_EQ(ram_.mem().u32(start + 4), 0x03000020u) << "the list ran into the copies";
    EXPECT_TRUE(native_texture_frame_state().rewrite_log.empty());
}

TEST_F(TextureFramesTest, ABuilderThatWroteOutsideTheArenaIsLeftAlone) {
    begin();
    slot(3) = {.bound_address = kImage, .byte_size = 0x80, .replacement_pixels = kReplacement};
    const std::uint32_t outside = 0x80260000;
    write_list(outside, {0xFD100000, 0x03000020});
    ram_.mem().set_u32(kPointerWord, outside);
    ctx_.r[reg::a0] = guest_sext32(kPointerWord);
    ctx_.r[reg::a2] = 0;
    velm::native_session::velm_native_material_builder_boundary(ram_.rdram(), &ctx_, 0);
    ctx_.r[reg::v0] = guest_sext32(outside + 8);
    velm::native_session::velm_native_material_builder_boundary(ram_.rdram(), &ctx_, 1);
    EXPECT_EQ(ram_.mem().u32(outside + 4), 0x03000020u);
    EXPECT_TRUE(native_texture_frame_state().rewrite_log.empty());
}

}  // namespace texture_frames_test
