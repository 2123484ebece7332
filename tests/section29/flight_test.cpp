// Section 29's thrown objects under the lockstep stand-in: a landing that scores the panel at
// rest, one on a busy panel, and one on no panel at all.
#include "game/section29/flight.h"
#include "../section27/throw_stage.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace flight_test {

using namespace section29_test;
namespace s0 = game::section00;

class Section29Flight : public Section29Test {
protected:
    static constexpr std::uint32_t kP = 2;
    static constexpr std::uint32_t kThrown = s0::objects::record(60 + kP);
    Section29Flight() {
        twin_throw_stage::plant_throw_stage(rdram, &ctx, s29::kThrowOrigins, s29::kDegreesToRadians);
        mem.set_u32(kThrown + 0x94, 1);
        mem.set_u32(kThrown + 0x98, call(velm_heap_alloc, {244}).v0());
        mem.set_f32(kThrown + 0x08, -2.0f);
        throw_of(kP).in_flight = 1;
        player(kP).score = 32760;
        player(kP).computer = 1;
        s0::velm_sound_slot{mem, s0::kEffectSlots}.id = -1;
    }
    void fly() { run(velm_s29_throw_flight, {kP}); }
    std::int32_t effect() const { return s0::velm_sound_slot{mem, s0::kEffectSlots}.id; }
};

// The score is a plain halfword sum, and it wraps.
TEST_F(Section29Flight, ALandingScoresThePanelAtRest) {
    throw_of(kP).target = 17;
    panel(17).value = 9;
    fly();
    EXPECT_EQ(panel(17).state, s29::kPanelTurning);
    EXPECT_EQ(player(kP).score, static_cast<std::int16_t>(32769 - 65536));
    EXPECT_EQ(player(kP).last_gain, 9);
    EXPECT_EQ(player(kP).gain_frames, 20);
    EXPECT_EQ(player(kP).gain_flag, 1);
    EXPECT_EQ(effect(), -1);
    EXPECT_EQ(throw_of(kP).in_flight, 0);
    EXPECT_EQ(mem.u32(kThrown + 0x94), 0u);
}

TEST_F(Section29Flight, ABusyPanelSoundsAndNoPanelIsSilent) {
    throw_of(kP).target = 4;
    panel(4).state = s29::kPanelTurned;
    panel(4).value = 5;
    fly();
    EXPECT_EQ(effect(), 243);
    EXPECT_EQ(player(kP).score, 32760);
    s0::velm_sound_slot{mem, s0::kEffectSlots}.id = -1;
    mem.set_u32(kThrown + 0x94, 1);
    mem.set_u32(kThrown + 0x98, call(velm_heap_alloc, {244}).v0());
    mem.set_f32(kThrown + 0x08, -2.0f);
    throw_of(kP).in_flight = 1;
    throw_of(kP).target = -1;
    fly();
    EXPECT_EQ(effect(), -1);
    EXPECT_EQ(throw_of(kP).in_flight, 0);
}

}  // namespace flight_test
