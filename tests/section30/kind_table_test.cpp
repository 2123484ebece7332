// The program's kind table finds section 30's enemies in this overlay, and the routines it shares
// with the other overlays answer at its addresses as each kind's descriptor names them.
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_overlay_fixture.h"
#include "game/object_kinds.h"
#include "game/section30/addresses.h"
#include "game/section30/follower.h"
#include "runtime/native_hooks/object_library.h"

#include <cstdint>

namespace section30_kind_test {
namespace {

TEST(Section30Kinds, TheEnemiesAreFoundInSlotAWithTheOverlaysAddress) {
    for (const std::int16_t kind : {320, 348, 349, 350, 351, 352, 353}) {
        const auto found = game::find_object_kind(kind);
        ASSERT_TRUE(found.has_value()) << kind;
        EXPECT_EQ(found->section, 30u) << kind;
        EXPECT_EQ(found->section_rom, game::section30::kRomAddress) << kind;
    }
    EXPECT_EQ(game::find_object_kind(353)->routines.per_frame, game::section30::fn::velm_s30_k353_update);
    EXPECT_EQ(game::find_object_kind(352)->routines.contact, 0x802202A8u);
}

TEST(Section30Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section30_definition());
}

class Section30Shared : public stage_overlay_test::StageOverlayTest {
protected:
    Section30Shared() : StageOverlayTest(velm_section30_definition()) {}
};

TEST_F(Section30Shared, TheContactRoutinesAnswerAsTheirKindsNeed) {
    struct Case {
        std::uint32_t routine;
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
    };
    const Case cases[] = {
        {0x8021F720, 3, 1, 4},  {0x802208A4, 1, 1, 30}, {0x802208A4, 0, 10, 0},
        {0x802202A8, 3, 10, 0}, {0x8021E230, 0, 1, 4},  {0x802205A0, 0, 1, 4},
    };
    for (const Case& c : cases) {
        object.state = 1;
        work.hit_flash = 4;
        mem.set_s32(game::section03::kContactCode, c.code);
        call().call_at(c.routine);
        EXPECT_EQ(object.state, c.state) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.hit_flash, c.flash) << std::hex << c.routine << " " << c.code;
    }
}

TEST_F(Section30Shared, AStateNoTableListsLeavesTheObjectAlone) {
    for (const std::uint32_t behaviour :
         {0x8021E7E0u, 0x8021F578u, 0x80220220u, 0x80220544u, 0x802207B8u, 0x802210A8u}) {
        object.state = 4;
        work.speed = 3.0f;
        work.first_call = 0;
        call().call_at(behaviour);
        EXPECT_EQ(work.first_call, 0) << std::hex << behaviour;
        EXPECT_EQ(work.speed, 3.0f) << std::hex << behaviour;
    }
}

TEST_F(Section30Shared, ABehaviourTheNativeLayerRanWritesNothing) {
    velm_native_enemy_update.install(
        [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return true; });
    object.state = 1;
    work.first_call = 0;
    call().call_at(0x802207B8);
    EXPECT_EQ(work.first_call, 0);
}

}  // namespace
}  // namespace section30_kind_test
