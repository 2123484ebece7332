#include "distance/distance_storage.h"

#include "distance/spill_storage.h"
#include "game/section00/overlay_hooks.h"
#include "localization/localization_tables.h"
#include "localization/text_hooks.h"
#include "native/distance_frame_arenas.h"
#include "native/widescreen_layers.h"
#include "runtime/boot_resets.h"
#include "runtime/heap.h"
#include "runtime/native_hooks.h"
#include "runtime/overlays.h"
#include "runtime/runtime.h"
#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace distance_storage_test {

using namespace velm::distance;
using testing::ElementsAre;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;
using velm::native_session::native_distance_arena_base;
using velm::native_session::native_frame_bank_of_address;

constexpr std::uint32_t kCurrentBank = 0x80171CC0;
constexpr std::uint32_t kDisplayListPointer = 0x801B1424;
constexpr std::uint32_t kMatrixIndex = 0x801A48D8;
constexpr std::uint32_t kHeapHead = 0x80070F40;
constexpr std::uint32_t kBanks[2] = {0x8010E310, 0x8013FA38};
constexpr std::uint32_t kArenaSize = 0x800000;

velm::native_session::WidescreenSettings g_settings;

class DistanceStorageTest : public testing::Test {
protected:
    DistanceStorageTest() {
        velm::localization::reset_localization_tables();
        runtime::init_guest_heap(ram_.rdram(), runtime::kModCodeAddress);
        install_distance_storage_hooks([] { return g_settings; });
        guest_context_clear(&ctx_);
        ram_.mem().set_u32(kCurrentBank, kBanks[0]);
    }
    ~DistanceStorageTest() override {
        native_distance_storage_reset();
        velm::native_session::native_widescreen_reset();
        velm::localization::reset_localization_tables();
        uninstall_native_hooks();
        runtime::clear_boot_resets();
        g_settings = {};
    }

    void set_up() { ::native_distance_storage_init(ram_.rdram()); }
    void use_bank(std::uint32_t index) { ram_.mem().set_u32(kCurrentBank, kBanks[index]); }
    std::uint32_t list_pointer() const { return ram_.mem().u32(kDisplayListPointer); }

    test_support::GuestRam ram_;
    guest_context ctx_{};
};

TEST_F(DistanceStorageTest, AfterSetUpEachFrameBeginsInItsBanksArenaWithTheWidescreenWords) {
    set_up();
    const std::uint32_t arenas[2] = {native_distance_arena_base(0), native_distance_arena_base(1)};
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        SCOPED_TRACE(bank);
        // Taken from the guest heap above the game's memory, inside KSEG0, one apart from the other.
        EXPECT_GE(arenas[bank], runtime::kModCodeAddress);
        EXPECT_LE(std::uint64_t{arenas[bank]} + kArenaSize, 0xA0000000u);
        use_bank(bank);
        ram_.mem().set_u32(kDisplayListPointer, kBanks[bank] + 0x12328);  // the game's own list start
        ::velm_native_distance_begin_display_list(ram_.rdram(), &ctx_);
        const std::uint32_t start = arenas[bank] + 0x400000;
        EXPECT_THAT(ram_.read_words(start, 12), ElementsAre(0xE0525464, 0x10000064, 0x64000033, 0, 0x64000006,
                                                            0x00800800, 0, 0, 0x64000007, 0x800, 0, 0));
        EXPECT_EQ(list_pointer(), start + 48);
        EXPECT_EQ(native_frame_bank_of_address(start), kBanks[bank]);
        EXPECT_EQ(native_frame_bank_of_address(kBanks[bank] + 0x12328), kBanks[bank]);
    }
    EXPECT_GE(arenas[1], arenas[0] + kArenaSize);
    EXPECT_EQ(velm::native_session::native_widescreen_expand_latched(), 0u);
    g_settings = {true, false};
    ::velm_native_distance_begin_display_list(ram_.rdram(), &ctx_);
    EXPECT_EQ(velm::native_session::native_widescreen_expand_latched(), 1u);
}

TEST_F(DistanceStorageTest, TheGamesEntryFunctionSetsTheStorageUp) {
    runtime::register_overlay_hooks(game::section00::kOverlayHooks);
    runtime::overlay_tracking_reset();
    velm_native_function_entry_hook(ram_.rdram(), &ctx_, 0x80025C00, game::section00::kRomAddress);
    EXPECT_EQ(native_distance_registered_rdram(), ram_.rdram());
    EXPECT_NE(native_distance_arena_base(0), 0u);
    EXPECT_NE(native_distance_arena_base(1), 0u);
    runtime::register_overlay_hooks({});
}

TEST_F(DistanceStorageTest, SetUpClearsTheUpperHalfAndInstallsTheFontAndPicturesIntoTheGuestHeap) {
    auto& tables = velm::localization::localization_tables();
    tables.font_atlas.front() = 0x5A;
    tables.font_atlas.back() = 0xA5;
    velm::localization::LocalizedTextureImage image;
    image.pixels = {1, 2, 3, 4, 5};
    image.palette = {0x81, 0x82};
    tables.texture_tables = {{}, {image}};
    for (const std::uint32_t address : {0x80400000u, 0x804FFFFCu, 0x80600000u, 0x807FFFFCu})
        ram_.mem().set_u32(address, 0xDEADBEEF);
    set_up();
    EXPECT_THAT(ram_.read_words(0x80400000, 1), ElementsAre(0u));
    EXPECT_THAT(ram_.read_words(0x804FFFFC, 1), ElementsAre(0u));
    EXPECT_THAT(ram_.read_words(0x80600000, 1), ElementsAre(0u));
    EXPECT_THAT(ram_.read_words(0x807FFFFC, 1), ElementsAre(0u));
    EXPECT_EQ(ram_.mem().u8(velm::localization::kDialogueFontAtlas), 0x5A);
    EXPECT_EQ(ram_.mem().u8(velm::localization::kDialogueFontAtlas + velm::localization::kDialogueFontAtlasBytes - 1),
              0xA5);
    const auto& installed = tables.texture_tables[1][0];
    EXPECT_GE(installed.pixels_address, runtime::kModCodeAddress);
    EXPECT_GE(installed.palette_address, runtime::kModCodeAddress);
    EXPECT_EQ(ram_.read_bytes(installed.pixels_address, 5), image.pixels);
    EXPECT_EQ(ram_.read_bytes(installed.palette_address, 2), image.palette);
}

TEST_F(DistanceStorageTest, ASecondSetUpForTheSameRamChangesNothing) {
    set_up();
    const std::uint32_t arena0 = native_distance_arena_base(0);
    const std::uint32_t arena1 = native_distance_arena_base(1);
    const std::uint32_t block = native_distance_spill_alloc(ram_.rdram(), 0x20);
    ram_.mem().set_u32(0x80400000, 7);
    set_up();
    EXPECT_EQ(native_distance_arena_base(0), arena0);
    EXPECT_EQ(native_distance_arena_base(1), arena1);
    EXPECT_EQ(ram_.mem().u32(0x80400000), 7u);
    EXPECT_THAT(distance_spill_storage().free_blocks, ElementsAre(Pair(kSpillStart + 0x30, kSpillSize - 0x30)));
    EXPECT_TRUE(native_distance_spill_free(block));
}

TEST_F(DistanceStorageTest, TheBootResetUnregistersAndTheNextSetUpTakesNewArenas) {
    set_up();
    const std::uint32_t arena0 = native_distance_arena_base(0);
    runtime::run_boot_resets(ram_.rdram(), &ctx_);
    EXPECT_EQ(native_distance_registered_rdram(), nullptr);
    EXPECT_EQ(native_distance_arena_base(0), 0u);
    EXPECT_EQ(native_distance_arena_base(1), 0u);
    EXPECT_TRUE(distance_spill_storage().free_blocks.empty());
    // Unregistered, the hooks leave the game's values alone.
    ram_.mem().set_u32(kDisplayListPointer, kBanks[0] + 0x12328);
    ::velm_native_distance_begin_display_list(ram_.rdram(), &ctx_);
    EXPECT_EQ(list_pointer(), kBanks[0] + 0x12328);
    EXPECT_EQ(::velm_native_distance_matrix_address(ram_.rdram(), 3, 0x8010E5C8), 0x8010E5C8u);
    ram_.mem().set_u32(kMatrixIndex, 0xFFFF);
    EXPECT_TRUE(::velm_native_distance_has_room());
    EXPECT_FALSE(::velm_native_distance_no_room(ram_.rdram()));
    set_up();
    // The old blocks stay taken in the guest heap.
    EXPECT_NE(native_distance_arena_base(0), 0u);
    EXPECT_NE(native_distance_arena_base(0), arena0);
}

TEST_F(DistanceStorageTest, AHeapWithoutRoomForAnArenaFailsTheSetUp) {
    runtime::init_guest_heap(ram_.rdram(), 0xA0000000u - 0x600000u);
    EXPECT_THROW(velm::distance::native_distance_storage_init(ram_.rdram()), std::bad_alloc);
    EXPECT_EQ(native_distance_registered_rdram(), nullptr);
}

TEST_F(DistanceStorageTest, AnUnknownFrameBankThrows) {
    set_up();
    ram_.mem().set_u32(kCurrentBank, kBanks[0] + 4);
    EXPECT_THAT([&] { native_distance_room_available(ram_.rdram()); },
                ThrowsMessage<std::logic_error>(StrEq("Distance storage: unknown frame bank")));
}

TEST_F(DistanceStorageTest, TheGraphicsTaskTakesTheListFromTheArenaWhenItEndsInside) {
    set_up();
    use_bank(1);
    const std::uint32_t start = native_distance_display_list_start(1);
    const std::uint32_t work_area = kBanks[1] + 0x108;
    struct Case {
        std::uint32_t pointer;
        bool accepted;
    };
    for (const Case c : {Case{start, true}, Case{start + kArenaSize / 2, true}, Case{start + 0x400008, false},
                         Case{start + 4, false}, Case{start - 8, false}}) {
        SCOPED_TRACE(c.pointer);
        ram_.mem().set_u32(kDisplayListPointer, c.pointer);
        ctx_.r[reg::a2] = guest_sext32(work_area);
        ctx_.r[reg::a3] = 0x12220;
        if (c.accepted) {
            velm::distance::velm_native_distance_end_display_list(ram_.rdram(), &ctx_);
            EXPECT_EQ(static_cast<std::uint32_t>(ctx_.r[reg::a2] + ctx_.r[reg::a3]), start);
            EXPECT_EQ(ctx_.r[reg::a3], guest_sext32(start - work_area));
        } else {
            EXPECT_THAT([&] { velm::distance::velm_native_distance_end_display_list(ram_.rdram(), &ctx_); },
                        ThrowsMessage<std::logic_error>(StrEq("Distance DL arena exhausted")));
        }
    }
    ctx_.r[reg::a0] = guest_sext32(kBanks[1]);
    velm::distance::velm_native_distance_display_list_offset(ram_.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[reg::a1], guest_sext32(kBanks[1] - start));
}

TEST_F(DistanceStorageTest, ABrokenInvariantAtAGameSiteEndsTheProgramWithItsReason) {
    set_up();
    ram_.mem().set_u32(kDisplayListPointer, native_distance_display_list_end(0) + 8);
    EXPECT_EXIT(::velm_native_distance_end_display_list(ram_.rdram(), &ctx_), testing::ExitedWithCode(1),
                "Native session: Distance DL arena exhausted");
}

TEST_F(DistanceStorageTest, MatricesAndTheRoomTestAtTheirMargins) {
    set_up();
    use_bank(1);
    const std::uint32_t base = native_distance_arena_base(1);
    EXPECT_EQ(::velm_native_distance_matrix_address(ram_.rdram(), 0xFFFF, 0), base + 64 * 0xFFFF);
    EXPECT_EQ(::velm_native_distance_matrix_address(ram_.rdram(), 2, 0), base + 128);
    EXPECT_THAT([&] { velm::distance::velm_native_distance_matrix_address(ram_.rdram(), 0x10000, 0); },
                ThrowsMessage<std::logic_error>(StrEq("Distance matrix arena exhausted")));
    struct Case {
        std::uint32_t matrices, pointer;
        bool room;
    };
    for (const Case c : {Case{0xFBFF, base + 0x7C0000, true}, Case{0xFC00, base + 0x400000, false},
                         Case{0, base + 0x7C0008, false}, Case{0, base + 0x400000, true}}) {
        SCOPED_TRACE(c.matrices);
        ram_.mem().set_u32(kMatrixIndex, c.matrices);
        ram_.mem().set_u32(kDisplayListPointer, c.pointer);
        EXPECT_EQ(::velm_native_distance_has_room(), c.room);
        EXPECT_EQ(::velm_native_distance_no_room(ram_.rdram()), !c.room);
    }
}

TEST_F(DistanceStorageTest, CommandAddressesKeepTheirKseg0FormOnlyInsideAnArena) {
    set_up();
    const std::uint32_t base = native_distance_arena_base(0);
    EXPECT_EQ(::velm_native_distance_physical_address(base + 0x400000), base + 0x400000);
    EXPECT_EQ(::velm_native_distance_physical_address(base + kArenaSize - 8), base + kArenaSize - 8);
    EXPECT_EQ(::velm_native_distance_physical_address(base + kArenaSize - 4), (base + kArenaSize - 4) & 0x1FFFFFFF);
    EXPECT_EQ(::velm_native_distance_physical_address(0x8010E5C8), 0x0010E5C8u);
}

TEST_F(DistanceStorageTest, TheGameHeapOverflowsIntoTheSpillStorage) {
    set_up();
    ram_.mem().set_u32(kHeapHead, 0x80300000);
    struct Case {
        std::uint32_t heap_head, game_result;
        std::uint64_t v0;
    };
    for (const Case c : {Case{0x80300000, 0, 0xFFFFFFFF80500010}, Case{0x80300000, 0x80300010, 0xFFFFFFFF80300010},
                         Case{0xFFFFFFFF, 0, 0}}) {
        SCOPED_TRACE(c.game_result);
        native_distance_spill_reset();
        ram_.mem().set_u32(kHeapHead, c.heap_head);
        ctx_.r[reg::a0] = 0x40;
        ::velm_native_distance_allocator_begin(ram_.rdram(), &ctx_);
        ctx_.r[reg::v0] = guest_sext32(c.game_result);
        ::velm_native_distance_allocator_end(ram_.rdram(), &ctx_);
        EXPECT_EQ(ctx_.r[reg::v0], c.v0);
    }
    EXPECT_THAT([&] { velm::distance::velm_native_distance_allocator_end(ram_.rdram(), &ctx_); },
                ThrowsMessage<std::logic_error>(StrEq("Distance allocator boundaries mismatched")));
}

TEST_F(DistanceStorageTest, NestedAllocationsEachGetTheirOwnSize) {
    set_up();
    ram_.mem().set_u32(kHeapHead, 0x80300000);
    ctx_.r[reg::a0] = 0x100;
    ::velm_native_distance_allocator_begin(ram_.rdram(), &ctx_);
    ctx_.r[reg::a0] = 0x10;
    ::velm_native_distance_allocator_begin(ram_.rdram(), &ctx_);
    ctx_.r[reg::v0] = 0;
    ::velm_native_distance_allocator_end(ram_.rdram(), &ctx_);  // the inner one: 0x10 bytes
    ctx_.r[reg::v0] = 0;
    ::velm_native_distance_allocator_end(ram_.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[reg::v0], guest_sext32(0x80500030));
    EXPECT_EQ(ram_.mem().u32(0x80500024), 0x100u);  // the outer block's rounded size
}

TEST_F(DistanceStorageTest, FreesAndHeapSetUpsReachTheSpillStorage) {
    set_up();
    const std::uint32_t block = native_distance_spill_alloc(ram_.rdram(), 0x20);
    const std::uint32_t other = native_distance_spill_alloc(ram_.rdram(), 0x20);
    ctx_.r[reg::a0] = guest_sext32(0x80300010);
    ctx_.r[reg::v0] = 5;
    EXPECT_FALSE(::velm_native_distance_spill_free(ram_.rdram(), &ctx_));
    EXPECT_EQ(ctx_.r[reg::v0], 5u);
    ctx_.r[reg::a0] = guest_sext32(block);
    EXPECT_TRUE(::velm_native_distance_spill_free(ram_.rdram(), &ctx_));
    EXPECT_EQ(ctx_.r[reg::v0], 0u);
    EXPECT_FALSE(::velm_native_distance_spill_free_address(ram_.rdram(), 0x804FFFF0));
    EXPECT_TRUE(::velm_native_distance_spill_free_address(ram_.rdram(), other));
    EXPECT_THAT(distance_spill_storage().free_blocks, ElementsAre(Pair(kSpillStart, kSpillSize)));
    native_distance_spill_alloc(ram_.rdram(), 0x20);
    ctx_.r[reg::a1] = 31;
    ::velm_native_distance_spill_reset(ram_.rdram(), &ctx_);
    EXPECT_EQ(distance_spill_storage().used_blocks.size(), 1u);
    ctx_.r[reg::a1] = 0xFFFFFFFF00000020;  // only the low 32 bits count
    ::velm_native_distance_spill_reset(ram_.rdram(), &ctx_);
    EXPECT_TRUE(distance_spill_storage().used_blocks.empty());
}

}  // namespace distance_storage_test
