// Game modes: the overlays a mode loads through the game's own cartridge copy, the entry it
// installs, the first run after boot and the refused modes without a translated entry.
#include "game/section00/game_modes.h"
#include "fake_eeprom.h"
#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/pending.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "osemu/errors.h"
#include "runtime/overlays.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include <string>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using test_support::Cartridge;
using test_support::OverlaySection;

constexpr std::uint32_t kOverlaySections[] = {1, 2, 3, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 49};
constexpr std::uint32_t kModeArgumentTable = 0x80171C50;

class GameModesTest : public Section00Test {
protected:
    GameModesTest() : cartridge(0x600000) {
        std::vector<OverlaySection> overlays;
        for (const std::uint32_t section : kOverlaySections) {
            overlays.push_back(test_support::mode_overlays({section}).front());
        }
        install_overlay_sections(overlays);
        prepare_rom_dma(cartridge);
        eeprom = std::make_unique<section00_test::FakeEeprom>();
        // The boot's first process is running in slot 0.
        call(velm_process_init_all);
        call(velm_process_fill, {0, fn::velm_initial_game_process, kUpdatePass});
        call(velm_process_release, {0});
    }
    void run_mode(std::uint32_t mode) {
        mem.set_u32(kGameMode, mode);
        call(velm_initial_game_process);
    }
    std::vector<std::uint32_t> loaded_sections() const {
        std::vector<std::uint32_t> loaded;
        for (const std::uint32_t section : kOverlaySections) {
            if (native_overlay_section_is_loaded(overlay_placement(section)->rom) != 0) {
                loaded.push_back(section);
            }
        }
        return loaded;
    }
    velm_process_slot slot0() const { return process_slots(mem)[0]; }

    Cartridge cartridge;
    std::unique_ptr<section00_test::FakeEeprom> eeprom;
};

struct ModeCase {
    std::uint32_t mode;
    std::vector<std::uint32_t> sections;
    std::uint32_t entry;
};

class GameModeTable : public GameModesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GameModeTable, LoadsTheModesSectionsAndInstallsItsEntry) {
    const ModeCase& c = GetParam();
    run_mode(c.mode);
    EXPECT_EQ(loaded_sections(), c.sections);
    EXPECT_EQ(slot0().entry, c.entry);
    EXPECT_EQ(slot0().state, kProcessHeld);
    EXPECT_EQ(mem.u32(kPendingSwitch), kSwitch);
    EXPECT_EQ(mem.u32(kRetracesPerStep), 2u);
    EXPECT_EQ(mem.u32(kSceneMemoryTop), 0x80385000u);
    EXPECT_EQ(mem.u32(kHeapHead), 0x80385000u);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameModeTable,
                         ::testing::Values(ModeCase{1, {1, 3}, 0x801BB924}, ModeCase{20, {1, 3}, 0x801F9DC4},
                                           ModeCase{2, {1, 20, 21}, 0x801CB4C0}, ModeCase{11, {1, 20, 29}, 0x801C79D4},
                                           ModeCase{34, {1, 2}, 0x801C0184}, ModeCase{37, {1, 20}, 0x801C1CD0},
                                           ModeCase{91, {49}, 0x801B5CC8}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

class UnlistedMode : public GameModesTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(UnlistedMode, LoadsAndInstallsNothing) {
    run_mode(GetParam());
    EXPECT_TRUE(loaded_sections().empty());
    EXPECT_EQ(slot0().entry, fn::velm_initial_game_process);
    EXPECT_EQ(slot0().state, kProcessRunning);
    EXPECT_EQ(mem.u32(kPendingSwitch), kNoSwitch);
}

INSTANTIATE_TEST_SUITE_P(Modes, UnlistedMode, ::testing::Values(9u, 39u, 89u, 97u, 1000u));

TEST_F(GameModesTest, TheFirstRunAfterBootChoosesMode34WithArgument2) {
    mem.set_u8(fade::kStep, 3);
    run_mode(0);
    EXPECT_EQ(eeprom->reads, 3) << "the save slots were loaded";
    EXPECT_EQ(mem.u8(kModeArgumentTable + 33), 1) << "the mode bytes were set up";
    EXPECT_EQ(velm_game_state{mem}.item_count(0), 1) << "a new game's progress record was written";
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>{});
    EXPECT_EQ(mem.u8(fade::kStep), 16) << "the fade was reset";
    EXPECT_EQ(mem.u32(kGameMode), 34u);
    EXPECT_EQ(mem.u8(kModeArgumentTable + 34), 2);
    EXPECT_EQ(loaded_sections(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(slot0().entry, 0x801C0184u);
}

TEST_F(GameModesTest, AModeWithoutATranslatedEntryIsRefusedAndTheLastModeStartsAgain) {
    remove_function(fn::velm_s0_8003EB28);
    run_mode(30);
    run_mode(92);
    EXPECT_EQ(mem.u32(kGameMode), 30u);
    EXPECT_EQ(loaded_sections(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(slot0().entry, 0x801BB704u);
    EXPECT_EQ(slot0().state, kProcessHeld);
}

// The sections declare the modes: one whose overlays are not all among them cannot start, as in a
// program built without them; one that two sections start is a broken table.
TEST(GameModeRegistration, AModeOverAnOverlayNotRegisteredIsLeftOut) {
    const std::vector<game::GameModeEntry> world{{1, 0x801BB924}};
    const game::SectionDefinition common{1, 0x5E400, 0x801B3770, 0x51C0, {}, {}, {}, {}, {}};
    const game::SectionDefinition section3{3, 0x70A50, 0x801B8ED0, 0x5E210, {}, {}, {}, {1, 0}, world};
    register_game_modes(std::vector<const game::SectionDefinition*>{&section3});
    EXPECT_TRUE(game_modes().empty()) << "the common overlay is not there";
    register_game_modes(std::vector<const game::SectionDefinition*>{&section3, &common});
    ASSERT_EQ(game_modes().size(), 1u);
    EXPECT_EQ(game_modes()[0].sections, (std::array<std::uint32_t, 3>{1, 3, 0}));
    EXPECT_EQ(overlay_placement(3)->rom, 0x70A50u);
    register_game_modes({});
    EXPECT_TRUE(game_modes().empty());
    EXPECT_EQ(overlay_placement(3), nullptr);
}

TEST(GameModeRegistration, AModeTwoSectionsStartEndsTheProgram) {
    const std::vector<game::GameModeEntry> menu{{34, 0x801C0184}};
    const std::vector<game::GameModeEntry> also{{34, 0x801BB924}};
    const game::SectionDefinition section2{2, 0x635C0, 0x801B8ED0, 0xD490, {}, {}, {}, {}, menu};
    const game::SectionDefinition section3{3, 0x70A50, 0x801B8ED0, 0x5E210, {}, {}, {}, {}, also};
    EXPECT_EXIT(register_game_modes(std::vector<const game::SectionDefinition*>{&section2, &section3}),
                ::testing::ExitedWithCode(osemu::kFatalErrorStatus), "mode 34 of section 3 is started by another");
}

TEST_F(GameModesTest, ASection0ModeEntryThatExistsIsInstalled) {
    run_mode(93);
    EXPECT_TRUE(loaded_sections().empty());
    EXPECT_EQ(slot0().entry, fn::velm_s0_8003EF40);
}

TEST_F(GameModesTest, TheOverlayAreaClearStopsAtTheSceneMemoryTop) {
    mem.set_u32(kSceneMemoryTop, 0x80385000);
    for (const std::uint32_t address : {0x801B376Fu, 0x801B3770u, 0x80300001u, 0x80384FFFu, 0x80385000u}) {
        mem.set_u8(address, 0x5A);
    }
    call(velm_overlay_area_clear);
    EXPECT_EQ(mem.u8(0x801B376F), 0x5A);
    EXPECT_EQ(mem.u8(0x801B3770), 0);
    EXPECT_EQ(mem.u8(0x80300001), 0);
    EXPECT_EQ(mem.u8(0x80384FFF), 0);
    EXPECT_EQ(mem.u8(0x80385000), 0x5A);
}

TEST_F(GameModesTest, ARomItemIsLoadedByTableAndNumber) {
    constexpr std::uint32_t kOffsets = 0x80074C68;  // table 50
    constexpr std::uint32_t kBase = 0x56FC40;
    mem.set_u32(kOffsets + 4 * 7, 0x100);
    mem.set_u32(kOffsets + 4 * 8, 0x140);
    cartridge.put_item(kBase + 0x100, 0, {1, 2, 3, 4}, 4);
    prepare_rom_dma(cartridge);
    call(velm_heap_init, {0x80300000, 0x10000});
    EXPECT_EQ(call(velm_load_rom_item, {50, 7}).v0(), 0u);
    const velm_asset_record record = asset_records(mem)[0];
    EXPECT_EQ(record.id, 500007);
    EXPECT_EQ(record.size, 4u);
    EXPECT_EQ(ram.read_bytes(record.data, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// Item numbers come from patched data (a room's model, its pieces): one past the 10000 items a
// table's ids leave it, or a negative halfword taken as a number, ends the game naming the table.
TEST_F(GameModesTest, AnItemNumberPastItsTableEndsTheGameNamingTheTable) {
    struct Case {
        std::uint32_t table;
        std::uint32_t item;
        const char* report;
    };
    const Case cases[] = {
        {50, 10000, "velm_load_rom_item: item 10000 of ROM table 50 is damaged: a table holds items 0 to 9999"},
        {0, static_cast<std::uint32_t>(-12411),
         "velm_load_rom_item: item -12411 of ROM table 0 is damaged: a table holds items 0 to 9999"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(call(velm_load_rom_item, {c.table, c.item}), ::testing::ExitedWithCode(80), c.report);
    }
}

}  // namespace
