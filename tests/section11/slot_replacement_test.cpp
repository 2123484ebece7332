// Slot B holds one overlay at a time: the world's set-up loads section 5 there from the cartridge,
// and every address of its kind table answers; the kernel's overlay loading then brings section 11
// into the same slot, and the slot's addresses answer with section 11's routines.
#include "../stage_overlays/stage_run.h"
#include "game/section05/addresses.h"
#include "game/section05/shared_routines.h"
#include "game/section11/addresses.h"
#include "game/section11/shared_routines.h"
#include "runtime/guest_function_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace section11_slot_replacement_test {

class SlotReplacementTest : public stage_overlay_test::StageRunTest {
protected:
    SlotReplacementTest()
        : StageRunTest(velm_section05_definition(), {.lists = {{game::section05::kKind264List, 264}},
                                                     .sprite_scripts = {},
                                                     .jump_tables = {},
                                                     .slot = stage_overlay_test::kStageSlotB}) {
        const game::SectionDefinition& five = velm_section05_definition();
        const game::SectionDefinition& eleven = velm_section11_definition();
        install_overlay_sections({{five.index,
                                   five.rom_addr,
                                   five.ram_addr,
                                   five.size,
                                   {five.functions.begin(), five.functions.end()},
                                   five.loaded_over},
                                  {eleven.index,
                                   eleven.rom_addr,
                                   eleven.ram_addr,
                                   eleven.size,
                                   {eleven.functions.begin(), eleven.functions.end()},
                                   eleven.loaded_over}});
        cartridge.put(eleven.rom_addr, std::vector<std::uint8_t>(eleven.size, 0));
    }
};

TEST_F(SlotReplacementTest, LoadingSection11ReplacesSection5InTheSlot) {
    install_cartridge({264});
    remove_overlay_functions();
    load_area();
    for (const game::ObjectKindRoutines& kind : velm_section05_definition().object_kinds) {
        for (const std::uint32_t routine : {kind.spawn, kind.per_frame, kind.contact}) {
            if (routine != 0) {
                EXPECT_NE(runtime::g_function_map.find(routine), nullptr) << kind.kind << std::hex << " 0x" << routine;
            }
        }
    }
    EXPECT_EQ(get_function(game::section05::kRamAddress), velm_s5_kind264_spawn);
    EXPECT_EQ(get_function(0x8022D750), velm_enemy_contact_standard);

    const game::SectionDefinition& eleven = velm_section11_definition();
    call(velm_rom_dma, {eleven.rom_addr, eleven.ram_addr, eleven.size});
    EXPECT_EQ(get_function(game::section11::kRamAddress), velm_s11_kind318_spawn);
    EXPECT_EQ(get_function(0x8022D768), velm_enemy_contact_standard);
    EXPECT_EQ(runtime::g_function_map.find(0x8022D750), nullptr) << "section 5's contact routine left with it";
}

}  // namespace section11_slot_replacement_test
