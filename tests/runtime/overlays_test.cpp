// Overlay tracking with a synthetic section table: the game's ROM copies load and drop sections
// in the function map, prerequisites are enforced, and native systems see loads and generations.
#include "runtime/overlays.h"
#include "game/section00/overlay_hooks.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"
#include "test_support/section_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kRomDma = 0x8002730C;
constexpr std::uint32_t kAreaClear = 0x80043390;
constexpr std::uint32_t kSection0Rom = 0x1000;

struct Section {
    std::uint64_t number;
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::array<std::uint8_t, 2> loaded_over{};

    runtime::SectionRecord record(const runtime::FunctionEntry* function) const {
        return {rom, ram, size, 0, function, 1, nullptr, 0, number, loaded_over};
    }
};
constexpr Section kSection0{0, kSection0Rom, 0x80025C00, 0x10000};
constexpr Section kCommon{1, 0x20000, 0x80100000, 0x1000};
constexpr Section kWorld{3, 0x70A50, 0x801B8ED0, 0x2000, {1}};
constexpr Section kStage{4, 0x90000, 0x80200000, 0x1000, {3, 1}};
constexpr Section kFramework{20, 0x18BDF0, 0x801B8ED0, 0x1800, {1}};
constexpr Section kMinigame{21, 0x1A0000, 0x801C3680, 0x800, {20, 1}};

guest_func returns(std::uint32_t value) {
    return test_support::make_guest_function([value](std::uint8_t*, guest_context* ctx) { guest_return(ctx, value); });
}

class OverlayTracking : public ::testing::Test {
protected:
    void SetUp() override {
        const Section sections[] = {kSection0, kCommon, kWorld, kStage, kFramework, kMinigame};
        functions_.reserve(std::size(sections));
        for (const Section& s : sections) {
            functions_.push_back({returns(static_cast<std::uint32_t>(0x100 + s.number)), 0x10, 4});
        }
        for (std::size_t i = 0; i < std::size(sections); ++i) {
            records_.push_back(sections[i].record(&functions_[i]));
        }
        register_records(records_);
        runtime::register_overlay_hooks(game::section00::kOverlayHooks);
        guest_context_clear(&ctx_);
    }
    static void register_records(std::vector<runtime::SectionRecord>& records) {
        runtime::register_section_table({records.data(), records.size(), 50}, {nullptr, 0});
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, kSection0.ram, kSection0.size);
        runtime::overlay_tracking_reset();
    }
    void TearDown() override { test_support::forget_section_table(); }

    // The game's ROM copy routine: entry hook, the copy itself, the commit hook.
    void copy(std::uint32_t rom, std::uint32_t ram, std::uint32_t size) {
        enter_rom_dma(rom, ram, size);
        velm_native_commit_overlay_dma();
    }
    void enter_rom_dma(std::uint32_t rom, std::uint32_t ram, std::uint32_t size) {
        ctx_.r[reg::a0] = rom;
        ctx_.r[reg::a1] = guest_sext32(ram);
        ctx_.r[reg::a2] = size;
        velm_native_function_entry_hook(ram_.rdram(), &ctx_, kRomDma, kSection0Rom);
    }
    void load(const Section& s) { copy(s.rom, s.ram, s.size); }
    std::uint32_t call(std::uint32_t address) {
        return GuestCall(ram_.rdram(), &ctx_).call(get_function(address)).v0();
    }
    static bool loaded(const Section& s) { return native_overlay_section_is_loaded(s.rom) == 1; }

    test_support::GuestRam ram_;
    guest_context ctx_;
    std::vector<runtime::FunctionEntry> functions_;
    std::vector<runtime::SectionRecord> records_;
};

TEST_F(OverlayTracking, ACopyDropsWhatItOverwritesAndLoadsTheCopiedSection) {
    load(kCommon);
    load(kWorld);
    EXPECT_TRUE(loaded(kWorld));
    EXPECT_EQ(call(kWorld.ram + 0x10), 0x103u);
    const std::uint64_t world_generation = native_overlay_section_generation(kWorld.rom);

    load(kStage);
    EXPECT_GE(native_overlay_section_generation(kStage.rom), world_generation);

    load(kFramework);  // into the world's area
    EXPECT_FALSE(loaded(kWorld));
    EXPECT_TRUE(loaded(kFramework));
    EXPECT_EQ(call(kFramework.ram + 0x10), 0x114u);
    // The stage overlay is still in memory, but its parent is gone: natives must not use it.
    EXPECT_FALSE(loaded(kStage));
    EXPECT_EQ(native_overlay_section_generation(kStage.rom), 0u);

    load(kMinigame);
    EXPECT_TRUE(loaded(kMinigame));
    EXPECT_EQ(call(kMinigame.ram + 0x10), 0x115u);
}

TEST_F(OverlayTracking, DataCopiedIntoAnOverlayAreaDropsItAndLoadsNothing) {
    load(kCommon);
    load(kWorld);
    copy(0x300000, kWorld.ram + 0x100, 16);
    EXPECT_FALSE(loaded(kWorld));
    EXPECT_EXIT(get_function(kWorld.ram + 0x10), ::testing::ExitedWithCode(1), "Failed to find function at 0x801B8EE0");
    // A partial copy of a section's own bytes loads nothing either.
    copy(kWorld.rom, kWorld.ram, kWorld.size - 0x10);
    EXPECT_FALSE(loaded(kWorld));
}

TEST_F(OverlayTracking, AreaClearAndBootEntryDropEveryOverlay) {
    load(kCommon);
    load(kWorld);
    velm_native_function_entry_hook(ram_.rdram(), &ctx_, kAreaClear, kSection0Rom);
    EXPECT_FALSE(loaded(kCommon));
    EXPECT_EQ(runtime::loaded_sections().size(), 1u);  // section 0 only

    // The boot's first-megabyte copy registers overlays at wrong places; the boot entry drops them.
    runtime::load_sections_in_rom_range(kCommon.rom, 0x80090000, kCommon.size);
    EXPECT_EQ(runtime::loaded_sections().size(), 2u);
    velm_native_function_entry_hook(ram_.rdram(), &ctx_, 0x80025C00, kSection0Rom);
    EXPECT_EQ(runtime::loaded_sections().size(), 1u);
}

TEST_F(OverlayTracking, LookupFindsEveryPresentSectionByItsRomAddress) {
    for (const Section& s : {kCommon, kWorld, kStage, kFramework, kMinigame}) {
        EXPECT_EQ(runtime::overlay_row_of_rom(s.rom), s.number - 1);
        const auto& row = runtime::overlay_sections()[s.number - 1];
        EXPECT_EQ(row.ram, s.ram);
        EXPECT_EQ(row.size, s.size);
    }
    EXPECT_EQ(runtime::overlay_row_of_rom(0x12345), runtime::kNoOverlayRow);
    EXPECT_EQ(native_overlay_section_generation(0x12345), 0u);
    EXPECT_FALSE(native_overlay_prerequisites_loaded(kWorld.number - 1));
}

// A second section table in the same process (another game's, a test's) brings its own rows at
// the next reset: nothing of the first one's placement is kept.
TEST_F(OverlayTracking, TheRowsFollowASectionTableRegisteredLater) {
    constexpr Section kMovedWorld{3, 0x74000, 0x801C0000, 0x3000, {1}};
    std::vector<runtime::SectionRecord> records{records_[0], records_[1], kMovedWorld.record(&functions_[2])};
    register_records(records);

    EXPECT_EQ(runtime::overlay_row_of_rom(kWorld.rom), runtime::kNoOverlayRow);
    EXPECT_EQ(runtime::overlay_row_of_rom(kMovedWorld.rom), kMovedWorld.number - 1);
    EXPECT_EQ(runtime::overlay_sections()[kMovedWorld.number - 1].ram, kMovedWorld.ram);
    EXPECT_EQ(runtime::overlay_row_of_rom(kStage.rom), runtime::kNoOverlayRow);
    EXPECT_FALSE(runtime::overlay_sections()[kStage.number - 1].present);
    load(kCommon);
    load(kMovedWorld);
    EXPECT_TRUE(loaded(kMovedWorld));
    EXPECT_EQ(call(kMovedWorld.ram + 0x10), 0x103u);
}

// What a section is loaded over is what its record declares, whatever its number: a stage section
// declared over the framework needs the framework and no world, and a section declared over none
// needs nothing.
TEST_F(OverlayTracking, PrerequisitesAreTheOnesTheRecordsDeclare) {
    constexpr Section kStageOverFramework{4, 0x90000, 0x80200000, 0x1000, {20, 1}};
    constexpr Section kMinigameOverNone{21, 0x1A0000, 0x801C3680, 0x800};
    std::vector<runtime::SectionRecord> records{records_[0], records_[1],
                                                records_[2], kStageOverFramework.record(&functions_[3]),
                                                records_[4], kMinigameOverNone.record(&functions_[5])};
    register_records(records);
    const auto prerequisites = [](const Section& s) { return runtime::overlay_sections()[s.number - 1].prerequisites; };
    EXPECT_EQ(prerequisites(kStageOverFramework), (std::array<std::uint8_t, 2>{19, 0}));
    EXPECT_EQ(prerequisites(kMinigameOverNone),
              (std::array<std::uint8_t, 2>{runtime::kNoOverlayRow, runtime::kNoOverlayRow}));

    load(kMinigameOverNone);
    EXPECT_TRUE(loaded(kMinigameOverNone));
    load(kCommon);
    load(kWorld);
    EXPECT_EXIT(load(kStageOverFramework), ::testing::ExitedWithCode(runtime::kExitMissingPrerequisite), "");
    load(kFramework);
    load(kStageOverFramework);
    EXPECT_TRUE(loaded(kStageOverFramework));
}

// A number that names no overlay (section 0, past the last) stands for none.
TEST_F(OverlayTracking, ADeclaredNumberOfNoOverlayIsNoPrerequisite) {
    constexpr Section kStageOverNoOverlays{4, 0x90000, 0x80200000, 0x1000, {0, 50}};
    std::vector<runtime::SectionRecord> records{records_[0], kStageOverNoOverlays.record(&functions_[3])};
    register_records(records);
    EXPECT_EQ(runtime::overlay_sections()[kStageOverNoOverlays.number - 1].prerequisites,
              (std::array<std::uint8_t, 2>{runtime::kNoOverlayRow, runtime::kNoOverlayRow}));
    load(kStageOverNoOverlays);
    EXPECT_TRUE(loaded(kStageOverNoOverlays));
}

TEST_F(OverlayTracking, BoundedStreamRefillOf1023BytesCopies1024) {
    velm_native_flag_next_rom_dma();
    enter_rom_dma(0x400000, 0x8007EF00, 1023);
    EXPECT_EQ(ctx_.r[reg::a2], 1024u);
    velm_native_commit_overlay_dma();
    enter_rom_dma(0x400000, 0x8007EF00, 1023);  // not flagged: left as it is
    EXPECT_EQ(ctx_.r[reg::a2], 1023u);
}

TEST_F(OverlayTracking, BrokenCopySequencesEndTheProgram) {
    load(kCommon);
    EXPECT_EXIT(load(kMinigame), ::testing::ExitedWithCode(runtime::kExitMissingPrerequisite), "");
    EXPECT_EXIT(load(kStage), ::testing::ExitedWithCode(runtime::kExitMissingPrerequisite), "");
    EXPECT_EXIT((velm_native_flag_next_rom_dma(), enter_rom_dma(0x400000, 0x8007EF00, 1024)),
                ::testing::ExitedWithCode(runtime::kExitUnboundedCopy), "");
    EXPECT_EXIT((velm_native_flag_next_rom_dma(), enter_rom_dma(0x400000, 0x80300000, 64)),
                ::testing::ExitedWithCode(runtime::kExitUnboundedCopy), "");
    EXPECT_EXIT((enter_rom_dma(kWorld.rom, kWorld.ram, kWorld.size), enter_rom_dma(0x400000, 0x80300000, 64)),
                ::testing::ExitedWithCode(runtime::kExitUncommittedCopy), "");
}

TEST_F(OverlayTracking, PadReadRebuildsControllerStateWhenPlayersChanged) {
    int rebuilds = 0;
    std::uint64_t seen_a0 = 0;
    runtime::add_function_at(0x8003C1B8, test_support::make_guest_function([&](std::uint8_t*, guest_context* ctx) {
                                 ++rebuilds;
                                 seen_a0 = ctx->r[reg::a0];
                                 ctx->r[reg::a0] = 0xDEAD;
                             }));
    static std::vector<std::uint32_t> registry_calls;
    static std::uint8_t connected;
    registry_calls.clear();
    connected = 0b0011;
    input_connected_mask.install([] { return connected; });
    native_frame_bank_registry_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t f) { registry_calls.push_back(f); });

    ram_.mem().set_u8(0x801A48B4, 0xF3);  // the game's mask of usable controllers: low bits 0011
    ctx_.r[reg::a0] = 7;
    velm_native_function_entry_hook(ram_.rdram(), &ctx_, 0x80030324, kSection0Rom);
    EXPECT_EQ(rebuilds, 0);
    connected = 0b0001;
    velm_native_function_entry_hook(ram_.rdram(), &ctx_, 0x80030324, kSection0Rom);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(seen_a0, 7u);
    EXPECT_EQ(ctx_.r[reg::a0], 7u);  // the rebuild ran on a copy of the registers
    EXPECT_EQ(registry_calls, (std::vector<std::uint32_t>{0x80030324, 0x80030324}));
    uninstall_native_hooks();
}

}  // namespace
