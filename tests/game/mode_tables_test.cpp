// Section 0's mode switch takes its modes and overlay placements from the sections' definitions:
// the program's sections declare every mode once, over overlays section 0 has loaders for.
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/game_modes.h"
#include "game/section00/overlay_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

const runtime::SectionRecord* built_section(const runtime::SectionTable& table, std::uint32_t index) {
    const auto end = table.records + table.count;
    const auto found =
        std::find_if(table.records, end, [&](const runtime::SectionRecord& record) { return record.index == index; });
    return found == end ? nullptr : found;
}

// A named function of the section: one of its translated functions, or one still pending.
bool names_a_function(const runtime::SectionRecord& section, std::uint32_t address) {
    for (std::uint64_t f = 0; f < section.num_funcs; ++f) {
        if (section.ram_addr + section.funcs[f].offset == address) {
            return true;
        }
    }
    return std::any_of(std::begin(game::kPendingFunctions), std::end(game::kPendingFunctions),
                       [&](const game::PendingFunction& pending) {
                           return pending.section == section.index && pending.address == address;
                       });
}

struct ExpectedMode {
    std::uint32_t mode;
    std::array<std::uint32_t, 3> sections;
    std::uint32_t entry;
};

// Every mode of the game, by hand: what it loads, farthest overlay first, and its entry.
constexpr ExpectedMode kExpectedModes[] = {
    {1, {1, 3}, 0x801BB924},       {2, {1, 20, 21}, 0x801CB4C0}, {3, {1, 20, 22}, 0x801C8148},
    {4, {1, 20, 23}, 0x801C80E4},  {5, {1, 20, 24}, 0x801C9800}, {6, {1, 20, 25}, 0x801C6C74},
    {7, {1, 20, 26}, 0x801C72B8},  {8, {1, 20, 27}, 0x801C6CC4}, {10, {1, 20, 28}, 0x801C83AC},
    {11, {1, 20, 29}, 0x801C79D4}, {20, {1, 3}, 0x801F9DC4},     {30, {1, 2}, 0x801BB704},
    {31, {1, 2}, 0x801C0CC0},      {32, {1, 2}, 0x801BFCB8},     {33, {1, 2}, 0x801BD0D4},
    {34, {1, 2}, 0x801C0184},      {35, {1, 20}, 0x801BDCD0},    {36, {1, 20}, 0x801BEE34},
    {37, {1, 20}, 0x801C1CD0},     {38, {1, 2}, 0x801C27E0},     {80, {49}, 0x801B71C8},
    {90, {49}, 0x801B50F0},        {91, {49}, 0x801B5CC8},       {92, {}, 0x8003EB28},
    {93, {}, 0x8003EF40},          {94, {}, 0x8003F22C},         {95, {}, 0x8003F824},
    {96, {}, 0x8003C06C},
};

// The mode switch as the program registers it: from every section built into it.
class RegisteredGameModes : public ::testing::Test {
protected:
    RegisteredGameModes() { game::section00::register_game_modes(game::section_definitions()); }
    ~RegisteredGameModes() override { game::section00::register_game_modes({}); }
};

TEST_F(RegisteredGameModes, TheBuiltSectionsDeclareEveryModeOnceOverItsOverlays) {
    const auto modes = game::section00::game_modes();
    ASSERT_EQ(modes.size(), std::size(kExpectedModes));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].mode, kExpectedModes[i].mode);
        EXPECT_EQ(modes[i].sections, kExpectedModes[i].sections) << "mode " << modes[i].mode;
        EXPECT_EQ(modes[i].entry, kExpectedModes[i].entry) << "mode " << modes[i].mode;
    }
}

// Each overlay a mode loads has a loader, which copies the bytes its definition places.
TEST_F(RegisteredGameModes, EachModeOverlayIsPlacedWhereItsDefinitionSays) {
    const runtime::SectionTable table = game::section_table();
    for (const game::section00::GameMode& mode : game::section00::game_modes()) {
        for (const std::uint32_t index : mode.sections) {
            if (index == 0) {
                break;
            }
            const runtime::SectionRecord* section = built_section(table, index);
            const game::section00::OverlayPlacement* placement = game::section00::overlay_placement(index);
            ASSERT_NE(section, nullptr) << "section " << index;
            ASSERT_NE(placement, nullptr) << "section " << index << " has no loader in section 0";
            EXPECT_EQ(placement->rom, section->rom_addr) << "section " << index;
            EXPECT_EQ(placement->ram, section->ram_addr) << "section " << index;
            EXPECT_EQ(placement->size, section->size) << "section " << index;
        }
    }
}

// The overlay tracking's hooked functions of the cutscene section are that section's functions.
TEST(GameModeTables, TheHookedCutsceneFunctionsAreNamedFunctionsOfTheCutsceneSection) {
    const runtime::SectionTable table = game::section_table();
    const runtime::SectionRecord* section = built_section(table, game::section00::kCutsceneSection);
    if (section == nullptr) {
        GTEST_SKIP() << "the cutscene section is not built";
    }
    for (const runtime::OverlayHookedFunction& hooked : game::section00::kOverlayHookedFunctions) {
        if (hooked.game_step == game::section00::cutscene_update_step) {
            EXPECT_TRUE(names_a_function(*section, hooked.function)) << std::hex << hooked.function;
        }
    }
}

}  // namespace
