// Section 10's kinds reach the shared routines at the addresses their descriptors name, and the
// program's kind table finds them in this overlay.
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_overlay_fixture.h"
#include "game/object_kinds.h"
#include "game/section10/addresses.h"

#include <cstdint>

namespace section10_test {
namespace {

class Section10Test : public stage_overlay_test::StageOverlayTest {
protected:
    Section10Test() : StageOverlayTest(velm_section10_definition()) {}
};

TEST_F(Section10Test, TheKindsContactRoutinesTellTouchFromHit) {
    // Kind 314's standard routine ignores the player's touch; kind 315's dies of it.
    mem.set_u32(game::section03::kContactCode, 3);
    call().call_at(0x8021E97C);
    EXPECT_EQ(object.state, 1);
    call().call_at(0x8021F490);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
}

TEST(Section10Kinds, TheProgramsKindTableFindsThemInSlotAWithTheOverlaysAddress) {
    const auto found = game::find_object_kind(314);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->section, 10u);
    EXPECT_EQ(found->section_rom, game::section10::kRomAddress);
    EXPECT_EQ(found->routines.per_frame, 0x8021F39Cu);
    EXPECT_EQ(found->routines.contact, 0x8021E97Cu);
}

TEST(Section10Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section10_definition());
}

}  // namespace
}  // namespace section10_test
