// The effect pools on their real part setters: create frees every slot and hides its model, a
// spawn takes the first free slot for seven ticks at the body lifted by 25, the updates move and
// shrink it on the pool's double-precision steps and then free it, a full pool drops a spawn; the
// recorder sees the four tagged stores and, for the rising pool only, the hint before the tick
// count's reload; the draw's exact limit; the showcase object.
#include "game/section21/effect_objects.h"
#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "recording_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace effect_objects_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;
using section21_test::TaggedStores;

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// What tells the pools apart in the tests.
struct Pool {
    const char* name;
    guest_func create, spawn, update, draw;
    std::uint32_t update_address;
    std::uint32_t slots;
    std::uint32_t first;
    std::uint32_t model;
    float height_step;
    // effect_reference.py with K = 0.1 and M = 0.3: the object scale and the model scale after
    // updates 1 to 6.
    std::uint32_t scales[6];
    std::uint32_t model_scales[6];
};
const Pool kPools[2] = {
    {"rising",
     velm_s21_rising_effect_create,
     velm_s21_rising_effect_spawn,
     velm_s21_rising_effect_update,
     velm_s21_rising_effect_draw,
     fn::velm_s21_rising_effect_update,
     0x801CCE50,
     20,
     2784,
     5.0f,
     {0x40066666, 0x400CCCCC, 0x40133332, 0x40199998, 0x401FFFFE, 0x40266664},
     {0x3FE66666, 0x3FC00000, 0x3F99999A, 0x3F666666, 0x3F19999A, 0x3E99999A}},
    {"sinking",
     velm_s21_sinking_effect_create,
     velm_s21_sinking_effect_spawn,
     velm_s21_sinking_effect_update,
     velm_s21_sinking_effect_draw,
     fn::velm_s21_sinking_effect_update,
     0x801CCBB8,
     60,
     2783,
     -1.0f,
     {0x3FF33333, 0x3FE66666, 0x3FD99999, 0x3FCCCCCC, 0x3FBFFFFF, 0x3FB33332},
     {0x3FE66666, 0x3FC00000, 0x3F99999A, 0x3F666666, 0x3F19999A, 0x3E99999A}},
};

constexpr std::uint32_t kHeap = 0x80390000;
constexpr std::uint32_t kHeapSize = 0x40000;
constexpr std::uint32_t kBlocks = 0x80300000;
constexpr std::uint32_t kShowcaseModel = 2542;
constexpr std::int32_t kPlayerN = 2;
constexpr std::uint32_t kBody = 3;
constexpr float kBodyX = 300.5f;
constexpr float kBodyY = 100.0f;
constexpr float kBodyZ = -42.25f;
constexpr std::uint32_t kTickReload = 0x86020006;  // lh v0, 6(s0)

struct Hint {
    std::uint32_t word;
    double value;
    std::uint32_t s0;
    std::size_t events_before;
};

class EffectObjects : public section21_test::RecordingTest {
protected:
    EffectObjects()
        : RecordingTest({fn::velm_s21_rising_effect_update, fn::velm_s21_rising_effect_spawn,
                         fn::velm_s21_sinking_effect_update, fn::velm_s21_sinking_effect_spawn}) {
        call(velm_heap_init, {kHeap, kHeapSize});
        // The three models already loaded, each an empty block of its own.
        const std::uint32_t items[3] = {2783, 2784, kShowcaseModel};
        for (std::uint32_t i = 0; i < 3; ++i) {
            const s0::velm_asset_record record = s0::asset_records(mem)[100 + i];
            record.data = kBlocks + 0x100 * i;
            record.id = static_cast<std::int32_t>(items[i]);
            record.references = 1;
        }
        mem.set_f64(0x801CC740, 0.1);
        mem.set_f64(0x801CC750, 0.1);
        mem.set_f64(0x801CC748, 0.3);
        mem.set_f64(0x801CC758, 0.3);
        const s0::velm_object_record b = object(kBody);
        b.x = kBodyX;
        b.y = kBodyY;
        b.z = kBodyZ;
        hints.clear();
        watched = &lockstep;
        velm_native_minigame_value_hint.install([](std::uint8_t*, guest_context* c, std::uint32_t word, double value) {
            hints.push_back({word, value, static_cast<std::uint32_t>(c->r[16]), watched->events().size()});
        });
    }
    s0::velm_object_record object(std::uint32_t n) const { return {mem, s0::objects::record(n)}; }
    velm_s21_effect_slot slot(const Pool& pool, std::uint32_t n) const { return {mem, pool.slots + 8 * n}; }
    s0::velm_model_instance model(std::uint32_t n) const {
        return {mem, s0::PartSlot{mem, s0::objects::record(n), 0}.handle};
    }
    bool hidden(std::uint32_t n) const { return (model(n).flags & s0::velm_model_instance::kHidden) != 0; }
    void create_all(const Pool& pool) {
        for (std::uint32_t n = pool.first; n < pool.first + kEffectsPerPool; ++n) {
            call(pool.create, {n});
        }
    }
    void spawn(const Pool& pool) {
        run([&] { call(pool.spawn, {kPlayerN, object(kBody).address()}); });
    }
    void update(const Pool& pool, std::uint32_t n) {
        run([&] { call(pool.update, {n}); });
    }

    static inline std::vector<Hint> hints;
    static inline test_support::MinigameLockstep* watched = nullptr;
};

TEST_F(EffectObjects, CreateFreesEachSlotAndLoadsItsPoolsModelHidden) {
    for (const Pool& pool : kPools) {
        SCOPED_TRACE(pool.name);
        for (std::uint32_t n = pool.first; n < pool.first + kEffectsPerPool; ++n) {
            slot(pool, n).owner = 0x11;
            slot(pool, n).active = 0x22;
            slot(pool, n).ticks = 0x33;
        }
        create_all(pool);
        for (const std::uint32_t n : {pool.first, pool.first + kEffectsPerPool - 1}) {
            EXPECT_EQ(slot(pool, n).owner, -1);
            EXPECT_EQ(slot(pool, n).active, 0);
            EXPECT_EQ(slot(pool, n).ticks, 0);
            EXPECT_EQ(object(n).state, 1);
            EXPECT_TRUE(hidden(n));
            EXPECT_EQ(model(n).model_data, kBlocks + 0x100 * (pool.model == 2783 ? 0 : 1));
        }
        EXPECT_EQ(object(pool.first - 1).state, 0);
        EXPECT_EQ(object(pool.first + kEffectsPerPool).state, 0);
    }
}

TEST_F(EffectObjects, AnEffectRunsSevenTicksOnItsPoolsStepsThenFreesItsSlot) {
    for (const Pool& pool : kPools) {
        SCOPED_TRACE(pool.name);
        create_all(pool);
        spawn(pool);
        spawn(pool);
        const std::uint32_t n = pool.first;
        EXPECT_EQ(slot(pool, n + 1).owner, kPlayerN + 1) << "the second spawn takes the next object";
        EXPECT_EQ(slot(pool, n + 2).owner, -1);
        EXPECT_EQ(slot(pool, n).owner, kPlayerN + 1);
        EXPECT_EQ(slot(pool, n).active, 1);
        EXPECT_EQ(slot(pool, n).ticks, 7);
        EXPECT_FALSE(hidden(n));
        EXPECT_EQ(bits_of(model(n).opacity), bits_of(0.8f));
        EXPECT_EQ(object(n).x, kBodyX);
        EXPECT_EQ(object(n).y, 125.0f);
        EXPECT_EQ(object(n).z, kBodyZ);
        EXPECT_EQ(object(n).scale_x, 2.0f);
        EXPECT_EQ(object(n).scale_y, 2.0f);
        EXPECT_EQ(object(n).scale_z, 2.0f);
        for (std::uint32_t u = 1; u <= 6; ++u) {
            update(pool, n);
            SCOPED_TRACE(testing::Message() << "update " << u);
            EXPECT_EQ(slot(pool, n).ticks, static_cast<std::int16_t>(7 - u));
            EXPECT_EQ(bits_of(object(n).scale_x), pool.scales[u - 1]);
            EXPECT_EQ(bits_of(object(n).scale_y), pool.scales[u - 1]);
            EXPECT_EQ(bits_of(object(n).scale_z), pool.scales[u - 1]);
            EXPECT_EQ(object(n).y, 125.0f + pool.height_step * static_cast<float>(u));
            EXPECT_EQ(bits_of(model(n).opacity), pool.model_scales[u - 1]);
            EXPECT_FALSE(hidden(n));
        }
        update(pool, n);
        EXPECT_TRUE(hidden(n));
        EXPECT_EQ(slot(pool, n).owner, -1);
        EXPECT_EQ(slot(pool, n).active, 0);
        EXPECT_EQ(slot(pool, n).ticks, 0);
        EXPECT_EQ(object(n).y, 125.0f + pool.height_step * 6.0f) << "the last update moves nothing";
        EXPECT_EQ(bits_of(object(n).scale_x), pool.scales[5]);
        // A free slot's tick count goes to -1 and back to 0, its model hidden again.
        model(n).flags = 0;
        update(pool, n);
        EXPECT_EQ(slot(pool, n).ticks, 0);
        EXPECT_TRUE(hidden(n));
        EXPECT_EQ(object(n).y, 125.0f + pool.height_step * 6.0f);
    }
}

TEST_F(EffectObjects, AFullPoolDropsTheSpawn) {
    const Pool& pool = kPools[1];
    create_all(pool);
    for (std::uint32_t i = 0; i < kEffectsPerPool; ++i) {
        spawn(pool);
    }
    const std::uint32_t last = pool.first + kEffectsPerPool - 1;
    EXPECT_EQ(slot(pool, last).owner, kPlayerN + 1);
    EXPECT_EQ(slot(pool, last).ticks, 7);
    object(pool.first + kEffectsPerPool).y = -5.0f;
    slot(pool, last).ticks = 3;
    spawn(pool);
    EXPECT_EQ(slot(pool, last).ticks, 3);
    EXPECT_EQ(object(pool.first + kEffectsPerPool).y, -5.0f) << "no object past the pool";
    EXPECT_EQ(object(pool.first + kEffectsPerPool).state, 0);
}

TEST_F(EffectObjects, TheRecorderSeesTheTaggedStoresAndTheRisingPoolsHint) {
    for (const Pool& pool : kPools) {
        SCOPED_TRACE(pool.name);
        create_all(pool);
        spawn(pool);
        EXPECT_EQ(calls(), (Calls{{0x8002A47C, 0}, {0x8002A51C, 0}}));
        EXPECT_TRUE(tagged_stores().empty());
        hints.clear();
        update(pool, pool.first);
        const std::uint32_t at = pool.update_address;
        EXPECT_EQ(tagged_stores(), (TaggedStores{{at + 0x9C, 1}, {at + 0xA0, 1}, {at + 0xA4, 1}, {at + 0xA8, 1}}));
        EXPECT_EQ(calls(), (Calls{{0x8002A51C, 0}}));
        const auto& events = lockstep.events();
        std::size_t reload = 0;
        while (reload < events.size() && events[reload].address != at + 0xAC) {
            ++reload;
        }
        ASSERT_LT(reload, events.size());
        EXPECT_EQ(events[reload].word, kTickReload);
        if (pool.height_step > 0.0f) {
            ASSERT_EQ(hints.size(), 1u);
            EXPECT_EQ(hints[0].word, kTickReload);
            EXPECT_EQ(hints[0].value, -1.0);
            EXPECT_EQ(hints[0].s0, pool.slots + 8 * pool.first);
            EXPECT_EQ(hints[0].events_before, reload) << "after the fourth tagged store, before the reload";
        } else {
            EXPECT_TRUE(hints.empty());
        }
        // The expiring path hides the model: its call hook too.
        slot(pool, pool.first).ticks = 1;
        update(pool, pool.first);
        EXPECT_EQ(calls(), (Calls{{0x8002A47C, 0}}));
        EXPECT_TRUE(tagged_stores().empty());
    }
}

TEST_F(EffectObjects, TheShowcaseObjectLoadsItsModelShownAtFourFifths) {
    object(kShowcaseObject).state = 0;
    call(velm_s21_showcase_object_create);
    EXPECT_EQ(object(kShowcaseObject).state, 1);
    EXPECT_EQ(model(kShowcaseObject).model_data, kBlocks + 0x200);
    EXPECT_FALSE(hidden(kShowcaseObject));
    EXPECT_EQ(bits_of(object(kShowcaseObject).scale_x), bits_of(0.8f));
    EXPECT_EQ(bits_of(object(kShowcaseObject).scale_y), bits_of(0.8f));
    EXPECT_EQ(bits_of(object(kShowcaseObject).scale_z), bits_of(0.8f));
}

// The draw on an empty model whose draw notes the draw mode.
class EffectDrawing : public EffectObjects {
protected:
    static constexpr float kViewX = -1000.0f;
    static constexpr float kViewY = 40.0f;
    static constexpr float kViewZ = 7.5f;
    static constexpr std::uint32_t kInstance = 0x80310000;
    EffectDrawing() {
        mem.set_f32(game::section03::kViewPointX, kViewX);
        mem.set_f32(game::section03::kViewPointY, kViewY);
        mem.set_f32(game::section03::kViewPointZ, kViewZ);
        s0::velm_model_instance{mem, kInstance}.root = kInstance + 0x200;
        mem.set_u32(s0::kCurrentWorkArea, 0x80100000);
        mem.set_u32(s0::kDisplayListPointer, 0x80680000);
        call_with_stack(velm_minigame_fog_set, {10, 20, 30, 255, 900, 1000});
        drawn = 0;
        velm_native_distance_no_room.install([](std::uint8_t*) {
            ++drawn;
            return true;
        });
    }
    // Effect n of `pool` running at (dx, dy, dz) from the view point.
    void running_at(const Pool& pool, std::uint32_t n, float dx, float dy, float dz) const {
        s0::PartSlot{mem, s0::objects::record(n), 0}.set(s0::kPartModel, kInstance);
        slot(pool, n).owner = 1;
        object(n).x = kViewX + dx;
        object(n).y = kViewY + dy;
        object(n).z = kViewZ + dz;
    }
    static inline int drawn = 0;
};

TEST_F(EffectDrawing, AnEffectIsDrawnUpToTheSquaredLimitFromTheViewPoint) {
    struct Case {
        float dx, dy, dz;
        bool drawn;
    };
    const Case cases[] = {{8192.0f, 0.0f, 0.0f, true},
                          {8192.5f, 0.0f, 0.0f, false},
                          {0.0f, 0.0f, -8192.0f, true},
                          {3.0f, -4.0f, 12.0f, true}};
    for (const Pool& pool : kPools) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << pool.name << " " << c.dx << " " << c.dy << " " << c.dz);
            drawn = 0;
            running_at(pool, pool.first + 3, c.dx, c.dy, c.dz);
            call(pool.draw, {pool.first + 3});
            EXPECT_EQ(object(pool.first + 3).view_x, c.dx);
            EXPECT_EQ(object(pool.first + 3).view_y, c.dy);
            EXPECT_EQ(object(pool.first + 3).view_z, c.dz);
            EXPECT_EQ(drawn, c.drawn ? 1 : 0);
        }
        // A free slot draws nothing and leaves the matrix position alone.
        drawn = 0;
        running_at(pool, pool.first, 1.0f, 2.0f, 3.0f);
        slot(pool, pool.first).owner = -1;
        object(pool.first).view_x = 99.0f;
        call(pool.draw, {pool.first});
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(object(pool.first).view_x, 99.0f);
    }
}

TEST_F(EffectDrawing, WithoutRoomOrBeyondTheWidenedLimitNothingIsDrawn) {
    const Pool& pool = kPools[0];
    running_at(pool, pool.first, 10.0f, 0.0f, 0.0f);
    velm_native_distance_has_room.install([] { return false; });
    call(pool.draw, {pool.first});
    EXPECT_EQ(drawn, 0);
    velm_native_distance_has_room.install([] { return true; });
    velm_native_scale_draw_distance_squared.install([](float limit) { return limit * 4.0f; });
    running_at(pool, pool.first, 16384.0f, 0.0f, 0.0f);
    call(pool.draw, {pool.first});
    EXPECT_EQ(drawn, 1);
    running_at(pool, pool.first, 16385.0f, 0.0f, 0.0f);
    call(pool.draw, {pool.first});
    EXPECT_EQ(drawn, 1);
}

}  // namespace effect_objects_test
