// Section 33's fallers: each waits 10 frames per number before it in its drop state, leaves one
// impact per drop as it passes the ground, and the fifth releases the creature on its return.
#include "game/section33/faller.h"
#include "section33_world.h"

#include <cstdint>
#include <vector>

namespace section33_test {
namespace {

using namespace game::section33;

class Section33Faller : public Section33World {
protected:
    Section33Faller() { work.kind = 403; }
    void update() { call().call_at(fn33::velm_s33_faller_update); }
    // One frame as the object update runs it: the routine, then the move by the velocity.
    void frame() {
        update();
        object.y = object.y - work.vertical_speed;
    }
    std::size_t impacts() const {
        std::size_t n = 0;
        for (const auto& g : groups) {
            n += g.list == kImpactList ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Section33Faller, EachNumberWaitsItsDelayThenDropsTwiceWithOneImpactEach) {
    for (const std::int16_t n : {1, 2, 3, 4, 5}) {
        groups.clear();
        work.counter[faller_word::kNumber] = n;
        work.parent = -1;
        enter(faller_state::kDrop);
        int activated_on = 0;
        int frames = 0;
        while (object.state == faller_state::kDrop && frames < 400) {
            ++frames;
            frame();
            if (activated_on == 0 && work.counter[faller_word::kDrops] != 0) {
                activated_on = frames;
                // Lifted from -2500 to the top on the frame it starts.
                EXPECT_EQ(work.counter[faller_word::kDrops], 2) << n;
            }
        }
        EXPECT_EQ(activated_on, 10 * (n - 1) + 1) << n;
        EXPECT_EQ(object.state, faller_state::kReturn) << n;
        EXPECT_EQ(impacts(), 2u) << n;
        for (const auto& g : groups) {
            EXPECT_EQ(g.y, 0.0f) << "on the ground";
        }
        EXPECT_EQ(work.vertical_speed, 0.0f);
    }
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 10u);
    EXPECT_EQ(sounds[0].args[2], 260u);
    EXPECT_EQ(sounds[0].args[3], 1u);
}

TEST_F(Section33Faller, TheFifthReleasesTheCreatureOnItsReturn) {
    const velm_object_record creature{mem, game::section03::object_record_address(45)};
    creature.work = 0x80570000;
    creature.x = 3.0f;
    const velm_object_work creature_work{mem, 0x80570000};
    work.parent = 45;
    for (const std::int16_t n : {4, 5}) {
        creature_work.counter[creature_word::kWait] = 1;
        work.counter[faller_word::kNumber] = n;
        enter(faller_state::kReturn);
        update();
        EXPECT_EQ(object.x, 3.0f) << n;
        EXPECT_EQ(creature_work.counter[creature_word::kWait], n == 5 ? 0 : 1) << n;
    }
}

TEST_F(Section33Faller, WithTheCreatureBeatenAWaitingFallerEndsOnlyWhenLifted) {
    mem.set_s16(kBeatenFlag, 1);
    work.counter[faller_word::kNumber] = 3;
    enter(faller_state::kDrop);
    for (int f = 0; f < 20; ++f) {
        frame();
        EXPECT_EQ(object.state, faller_state::kDrop) << "waiting at -2500 exactly, frame " << f + 1;
    }
    frame();
    EXPECT_EQ(object.state, faller_state::kReturn) << "lifted to 1000 on its 21st frame";
    EXPECT_EQ(impacts(), 0u);
}

}  // namespace
}  // namespace section33_test
