// The short-lived effect ring: fifty spawns a tick and no more, a later tick's spawn taking the
// first record again, the size's scale, the ten ticks of life, and the draw of the live effects.
#include "game/section03/effect_ring.h"
#include "object_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace effect_ring_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

class EffectRingTest : public ObjectWorldTest {
protected:
    static constexpr std::uint32_t kRingModelAsset = 6;

    EffectRingTest() { plant_asset(kRingModelAsset, kEffectRingModelAsset, kModelData); }
    void spawn(float x, float y, float z, float size) {
        call().f12(x).f14(y).arg_float_bits(z).arg_float_bits(size).call(velm_effect_ring_spawn);
    }
    std::int32_t live() const {
        std::int32_t count = 0;
        for (std::int32_t n = kEffectRingFirst; n < kEffectRingEnd; ++n) {
            count += record(n).state != 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(EffectRingTest, ATickSpawnsFiftyAndTheFiftyFirstDoesNothing) {
    call(velm_effect_ring_reset);
    for (std::int32_t i = 0; i < 50; ++i) {
        spawn(static_cast<float>(i), 2.0f, 3.0f, 50.0f);
    }
    EXPECT_EQ(live(), 50);
    EXPECT_EQ(mem.s32(kEffectRingCursor), 1350);
    const std::uint32_t last_work = record(1349).work;
    spawn(999.0f, 2.0f, 3.0f, 25.0f);
    EXPECT_EQ(mem.s32(kEffectRingCursor), 1350);
    EXPECT_EQ(record(1349).work, last_work);
    EXPECT_EQ(bits(record(1349).x), bits(49.0f));
    EXPECT_EQ(record(1350).state, 0);
}

TEST_F(EffectRingTest, AnEffectIsPlacedAtItsSizeOverFiftyAndLivesTenTicksUnlessTheNextTickTakesItsRecord) {
    call(velm_effect_ring_reset);
    spawn(10.0f, 20.0f, 30.0f, 50.0f);
    spawn(1.0f, 2.0f, 3.0f, 75.0f);
    EXPECT_EQ(bits(record(1300).x), bits(10.0f));
    EXPECT_EQ(bits(record(1300).y), bits(20.0f));
    EXPECT_EQ(bits(record(1300).z), bits(30.0f));
    EXPECT_EQ(bits(record(1300).scale_x), bits(1.0f));
    EXPECT_EQ(bits(record(1301).scale_y), bits(1.5f));
    EXPECT_EQ(bits(record(1301).scale_z), bits(1.5f));
    EXPECT_EQ(work(1300).counter[0], 10);
    for (std::int32_t tick = 1; tick <= 10; ++tick) {
        SCOPED_TRACE(tick);
        call(velm_effect_ring_reset);
        if (tick == 4) {
            // The next tick's spawn takes record 1300 again and starts its life anew.
            spawn(7.0f, 8.0f, 9.0f, 100.0f);
        }
        call(velm_effect_ring_age);
        EXPECT_EQ(record(1301).state, tick < 10 ? 1 : 0);
        EXPECT_EQ(record(1300).state, 1);
    }
    EXPECT_EQ(bits(record(1300).x), bits(7.0f));
    EXPECT_EQ(work(1300).counter[0], 3);
    EXPECT_EQ(live(), 1);
}

}  // namespace effect_ring_test
