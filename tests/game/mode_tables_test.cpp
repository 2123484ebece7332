// Section 0's game-mode tables write down where each overlay lies and which function each mode
// starts, for sections whose headers section 0 cannot include: every such copy must agree with the
// section's own definition, for each section built.
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/game_modes.h"
#include "game/section00/overlay_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Whether some game mode loads the section (the stage overlays are loaded by the world's stage set-up).
bool loaded_by_a_mode(std::uint32_t index) {
    const auto modes = game::section00::game_modes();
    return std::any_of(modes.begin(), modes.end(), [&](const game::section00::GameMode& mode) {
        return std::find(mode.sections.begin(), mode.sections.end(), index) != mode.sections.end();
    });
}

TEST(GameModeTables, EachBuiltModeOverlayIsPlacedWhereItsDefinitionSays) {
    const runtime::SectionTable table = game::section_table();
    for (std::size_t i = 0; i < table.count; ++i) {
        const runtime::SectionRecord& section = table.records[i];
        if (section.index == 0 || !loaded_by_a_mode(section.index)) {
            continue;  // resident, or a stage overlay: loaded by the boot or the world, not by a mode
        }
        const game::section00::OverlayPlacement* placement = game::section00::overlay_placement(section.index);
        ASSERT_NE(placement, nullptr) << "section " << section.index << " has no placement in section 0";
        EXPECT_EQ(placement->rom, section.rom_addr) << "section " << section.index;
        EXPECT_EQ(placement->ram, section.ram_addr) << "section " << section.index;
        EXPECT_EQ(placement->size, section.size) << "section " << section.index;
    }
}

// A mode's entry lies in the last overlay it loads, or in section 0 when it loads none.
TEST(GameModeTables, EachModeEntryIsANamedFunctionOfItsBuiltSection) {
    const runtime::SectionTable table = game::section_table();
    std::size_t checked = 0;
    for (const game::section00::GameMode& mode : game::section00::game_modes()) {
        const auto last = std::find(mode.sections.begin(), mode.sections.end(), 0u);
        const std::uint32_t owner = last == mode.sections.begin() ? 0 : *std::prev(last);
        const runtime::SectionRecord* section = built_section(table, owner);
        if (section == nullptr) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(names_a_function(*section, mode.entry))
            << "mode " << mode.mode << ": entry 0x" << std::hex << mode.entry << " is no function of section "
            << std::dec << owner;
    }
    EXPECT_GT(checked, 0u) << "section 0 is always built";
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
