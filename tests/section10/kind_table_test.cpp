// Section 10's kinds reach the shared routines at the addresses their descriptors name, and the
// program's kind table finds them in this overlay.
#include "game/object_kinds.h"
#include "game/section10/addresses.h"
#include "game/section03/object_pool.h"
#include "game/section_definitions.h"
#include "test_support/section_test.h"

#include <cstdint>

namespace section10_test {
namespace {

class Section10Test : public test_support::SectionTest {
protected:
    static constexpr std::uint32_t kWork = 0x80510000;

    Section10Test()
        : SectionTest(velm_section10_definition(), {&velm_section03_definition(), &velm_section01_definition(),
                                                    &velm_section00_definition()}) {
        mem.set_u32(game::section03::kCurrentObject, object.address());
        mem.set_u32(game::section03::kCurrentWork, kWork);
        object.state = 1;
        object.work = kWork;
        work.first_call = 1;
    }

    const game::section00::velm_object_record object{mem, game::section03::object_record_address(40)};
    const game::section03::velm_object_work work{mem, kWork};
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

}  // namespace
}  // namespace section10_test
