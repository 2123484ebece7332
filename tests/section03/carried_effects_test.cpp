// The carried effects follow the player only in the states that show them, and only the first
// object of their own kind.
#include "game/section03/carried_effects.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"

#include <gtest/gtest.h>

namespace carried_effects_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

class CarriedEffectTest : public ObjectWorldTest {
protected:
    static constexpr std::int32_t kPlayerSlot = 1;

    CarriedEffectTest() {
        mem.set_u32(kPlayerObject, object_record_address(kPlayerSlot));
        player().x = 11.5f;
        player().y = -22.25f;
        player().z = 33.75f;
    }
    velm_object_record player() const { return record(kPlayerSlot); }
    std::uint32_t effect_of_kind(std::uint16_t k, float x) {
        return create_group(list(objects({object(k)})), x, 1.0f, 2.0f, 0.0f);
    }
    static bool at_player(const velm_object_record& r) {
        return bits(r.x) == bits(11.5f) && bits(r.y) == bits(-22.25f) && bits(r.z) == bits(33.75f);
    }
};

TEST_F(CarriedEffectTest, EachEffectFollowsInItsOwnStatesOnly) {
    struct Case {
        std::uint32_t routine;
        std::int32_t state;
        bool e261, e262;
    };
    const Case cases[] = {
        {fn::velm_effect_261_follow_player, 40, true, false},  {fn::velm_effect_261_follow_player, 46, false, false},
        {fn::velm_effect_261_follow_player, 41, false, false}, {fn::velm_effect_262_follow_player, 46, false, true},
        {fn::velm_effect_262_follow_player, 47, false, true},  {fn::velm_effect_262_follow_player, 40, false, false},
        {fn::velm_effect_262_follow_player, 48, false, false},
    };
    const velm_object_record e261{mem, effect_of_kind(261, 100.0f)};
    const velm_object_record e262{mem, effect_of_kind(262, 200.0f)};
    const velm_object_record other{mem, effect_of_kind(263, 300.0f)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        for (const std::uint32_t address : {e261.address(), e262.address(), other.address()}) {
            const velm_object_record r{mem, address};
            r.x = 5.0f;
            r.y = 6.0f;
            r.z = 7.0f;
        }
        player().state = c.state;
        call().call_at(c.routine);
        EXPECT_EQ(at_player(e261), c.e261);
        EXPECT_EQ(at_player(e262), c.e262);
        EXPECT_FALSE(at_player(other));
    }
}

TEST_F(CarriedEffectTest, WithoutTheEffectNothingMoves) {
    const velm_object_record other{mem, effect_of_kind(263, 300.0f)};
    player().state = 40;
    call(velm_effect_261_follow_player);
    EXPECT_EQ(bits(other.x), bits(300.0f));
}

}  // namespace carried_effects_test
