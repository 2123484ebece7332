// Section 8's linked pair: kind 19 starts each animation kind 18 requests, held, in the same object
// pass and nothing in between; variant 2 turns to the player and back, variant 0 does not turn.
#include "game/section08/functions.h"
#include "section08_world.h"

#include <cstdint>
#include <vector>

namespace section08_linked_pair_test {

using namespace section08_world;
namespace fn = game::section08::fn;

class LinkedPairTest : public Section08Test {
protected:
    static constexpr std::int32_t kParentSlot = 40;
    static constexpr std::uint32_t kCompanionWork = 0x80512000;

    LinkedPairTest() {
        companion.work = kCompanionWork;
        companion.state = 1;
        companion_work.parent = static_cast<std::int16_t>(kParentSlot);
        object.state = 1;
        work.first_call = 0;
    }
    // One object pass: the parent, then its companion, which lies after it in the pool.
    void pass() {
        make_current(object);
        call().call_at(fn::velm_s8_80230F70);
        make_current(companion);
        call().call_at(fn::velm_s8_8023098C);
        make_current(object);
    }
    // The animations started on the record at `address` since the last forget_calls().
    std::vector<std::uint32_t> animations_of(std::uint32_t address) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_set_animation)) {
            if (c.args[0] == address) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }
    std::size_t holds_of(std::uint32_t address) const {
        std::size_t n = 0;
        for (const auto& c : recent(fn0::velm_object_part_set_anim_hold)) {
            n += c.args[0] == address && c.args[2] == 1 ? 1 : 0;
        }
        return n;
    }

    const velm_object_record companion{mem, game::section03::object_record_address(41)};
    const velm_object_work companion_work{mem, kCompanionWork};
};

// Variant 0 (base 0): the companion plays 0, 1, 2 and 3, each on the pass the parent asks for it and
// held; no turning toward the player; nothing on the passes between.
TEST_F(LinkedPairTest, TheCompanionFollowsEachRequestInTheSamePass) {
    work.counter[8] = 0;
    forget_calls();
    pass();
    EXPECT_EQ(animations_of(object.address()), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(animations_of(companion.address()), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(holds_of(companion.address()), 1u);
    forget_calls();
    pass();
    EXPECT_TRUE(animations_of(companion.address()).empty()) << "no request, nothing started";
    examine();
    call().call_at(fn::velm_s8_80230BB0);
    EXPECT_EQ(object.state, 2);
    pending = 1;
    ended = 0;
    turned = 99.0f;
    forget_calls();
    pass();
    EXPECT_EQ(animations_of(companion.address()), (std::vector<std::uint32_t>{1}));
    ended = 1;
    forget_calls();
    pass();
    EXPECT_EQ(animations_of(companion.address()), (std::vector<std::uint32_t>{2}));
    pending = 0;
    ended = 0;
    forget_calls();
    pass();
    EXPECT_EQ(animations_of(companion.address()), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(holds_of(object.address()), 1u) << "the parent holds only its turning back";
    EXPECT_TRUE(recent(fn3::velm_object_turn_toward_player).empty()) << "variant 0 does not turn";
    EXPECT_TRUE(recent(fn0::velm_object_part_get_anim_length).empty());
    EXPECT_EQ(bits(work.value_float[5]), bits(0.0f));
    ended = 1;
    pass();
    EXPECT_EQ(object.state, 1);
}

// Variant 2 (base 4) turns toward the player while greeting and back to its saved heading over its
// turning-back animation of 15 frames (5 ticks): from 100 back to 40 by -12 a tick.
TEST_F(LinkedPairTest, Variant2TurnsToThePlayerAndBack) {
    work.counter[8] = 4;
    work.counter[7] = 2;
    work.heading = 40.0f;
    object.rotation_y = 40.0f;
    object.state = 2;
    work.first_call = 0;
    pending = 1;
    ended = 0;
    turned = 70.0f;
    pass();
    EXPECT_EQ(bits(object.rotation_y), bits(70.0f));
    turned = 100.0f;
    ended = 1;
    forget_calls();
    pass();
    EXPECT_EQ(bits(work.heading), bits(100.0f));
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x802330DC + 24}));
    pending = 0;
    ended = 0;
    animation_length = 15.0f;
    pass();
    EXPECT_EQ(bits(work.value_float[5]), bits(-12.0f));
    g_preview_sites.clear();
    g_preview_f14.clear();
    pass();
    EXPECT_EQ(bits(object.rotation_y), bits(88.0f));
    ASSERT_EQ(g_preview_sites.size(), 5u);
    EXPECT_EQ(g_preview_sites[1], 0x80230F0Cu);
    EXPECT_EQ(bits(g_preview_f14[1]), bits(-12.0f)) << "f14 holds the step at the turn-back site";
    ended = 1;
    pass();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.rotation_y), bits(40.0f));
}

}  // namespace section08_linked_pair_test
