// The program's kind table finds section 15's enemies in this overlay, and the overlay's last
// clear-and-destroy routine stops its object before destroying it.
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_overlay_fixture.h"
#include "game/object_kinds.h"
#include "game/section03/object_creation.h"
#include "game/section15/addresses.h"

#include <cstdint>

namespace section15_test {
namespace {

class Section15Test : public stage_overlay_test::StageOverlayTest {
protected:
    Section15Test() : StageOverlayTest(velm_section15_definition()) {}
};

TEST(Section15Kinds, TheEnemiesAreFoundInSlotAWithTheOverlaysAddress) {
    for (const std::int16_t kind : {330, 333, 337, 338, 340}) {
        const auto found = game::find_object_kind(kind);
        ASSERT_TRUE(found.has_value()) << kind;
        EXPECT_EQ(found->section, 15u) << kind;
        EXPECT_EQ(found->section_rom, game::section15::kRomAddress) << kind;
    }
    EXPECT_EQ(game::find_object_kind(338)->routines.contact, 0x80222B40u);
    EXPECT_EQ(game::find_object_kind(337)->routines.contact, 0x80221C6Cu);
}

TEST_F(Section15Test, KindThreeFortysEndStopsItBeforeItIsDestroyed) {
    work.velocity_y = -3.0f;
    stand_in(game::section03::fn::velm_object_destroy_with_drop);
    call().call_at(0x80223988);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>{game::section03::fn::velm_object_destroy_with_drop});
}

TEST(Section15Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section15_definition());
}

}  // namespace
}  // namespace section15_test
