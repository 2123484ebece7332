// The program's kind table finds section 7's enemies and its two traders in this overlay, and the
// kinds' shared routines answer at the addresses their descriptors name.
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_overlay_fixture.h"
#include "game/object_kinds.h"
#include "game/section07/addresses.h"

#include <cstdint>

namespace section07_test {
namespace {

class Section07Test : public stage_overlay_test::StageOverlayTest {
protected:
    Section07Test() : StageOverlayTest(velm_section07_definition()) {}
};

TEST(Section07Kinds, TheTradersAndTheEnemiesAreFoundInSlotAWithTheOverlaysAddress) {
    struct Row {
        std::int16_t kind;
        std::uint32_t spawn, per_frame, contact;
    };
    for (const Row& row : {Row{75, 0x80223BDC, 0x80223FBC, 0x80223CD4}, Row{76, 0x80223BDC, 0x80223FBC, 0x80223CD4},
                           Row{362, 0x8021F7DC, 0x80220538, 0x8021F874}, Row{391, 0, 0x80223880, 0x80223878}}) {
        const auto found = game::find_object_kind(row.kind);
        ASSERT_TRUE(found.has_value()) << row.kind;
        EXPECT_EQ(found->section, 7u) << row.kind;
        EXPECT_EQ(found->section_rom, game::section07::kRomAddress) << row.kind;
        EXPECT_EQ(found->routines.spawn, row.spawn) << row.kind;
        EXPECT_EQ(found->routines.per_frame, row.per_frame) << row.kind;
        EXPECT_EQ(found->routines.contact, row.contact) << row.kind;
    }
}

TEST_F(Section07Test, TheEmptyRoutinesLeaveTheObjectAlone) {
    mem.set_u32(game::section03::kContactCode, 0);
    call().call_at(0x80223878);
    EXPECT_EQ(object.state, 1);
    EXPECT_TRUE(called_addresses().empty());
}

TEST(Section07Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section07_definition());
}

}  // namespace
}  // namespace section07_test
