// The object update's per-object sites through the call-site hook: the gate in the native pass and
// in the game's own, the fade steps, the position answers from the snapshot records and the end of
// each object's iteration.
#include "native/preview/call_site_hook.h"

#include "../native/throws_message.h"
#include "native/preview/object_births.h"
#include "native/preview/snapshot_records.h"
#include "preview_fixture.h"

#include <bit>
#include <optional>

namespace preview_test {
namespace object_update_sites_test {

constexpr std::uint32_t kObjectsEntry = 0x801E8BDC;
constexpr std::uint32_t kGate = 0x801E8C9C;
constexpr std::uint32_t kFadeInStep = 0x801E8CB0;
constexpr std::uint32_t kFadeOutStep = 0x801E8CE8;
constexpr std::uint32_t kMoveX = 0x801E8E00;
constexpr std::uint32_t kMoveY = 0x801E8E10;
constexpr std::uint32_t kMoveZ = 0x801E8E20;
constexpr std::uint32_t kIterationEnd = 0x801E8E7C;
constexpr std::uint32_t kCommonRoutine = 0x801E5D84;
constexpr std::uint32_t kKind80Routine = 0x801EF2EC;
constexpr std::uint32_t kPickupRoutine = 0x801EC938;  // kind 111's per-frame and contact routines
constexpr std::uint32_t kPickupContact = 0x801EC91C;
constexpr std::uint32_t kFlashRoutine = 0x801ED898;
constexpr std::uint32_t kFlashContact = 0x801ED4A4;
constexpr std::uint32_t kGrowStep = 0x802115A8;
constexpr std::uint32_t kShrinkStep = 0x802116B0;
constexpr std::uint64_t kField = 1'000'000'000;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// A two-field tick (divider 2): a slice of one field at the tick's start is half of it.
class ObjectSites : public PreviewFixture {
protected:
    ObjectSites() { begin(2); }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }

    void current(std::uint32_t object) const {
        ram.mem().set_u32(s3::kCurrentObject, object);
        ram.mem().set_u32(s3::kCurrentWork, ram.mem().u32(object + 0x98));
    }
    std::uint32_t work_of(std::uint32_t object) const { return ram.mem().u32(object + 0x98); }

    // A kind-111 pickup in `state`, at rest unless the case moves it, not hovering (no parent slot
    // of -1), the kind's routines in place.
    std::uint32_t pickup(std::uint32_t slot, std::int32_t state) const {
        const std::uint32_t object = make_object(slot, 111, kPickupRoutine, state);
        ram.mem().set_u32(s3::object_kind_address(111) + 8, kPickupContact);
        current(object);
        return object;
    }
    // A pickup the game moves in its state, as the support rules want it.
    std::uint32_t moving_pickup(std::uint32_t slot, std::int32_t state) const {
        const std::uint32_t object = pickup(slot, state);
        const std::uint32_t work = work_of(object);
        ram.mem().set_u8(work + 0x28, 1);
        ram.mem().set_s16(work + 0x7C, -1);
        return object;
    }
    std::uint32_t flash(std::uint32_t slot) const {
        const std::uint32_t object = make_object(slot, 130, kFlashRoutine, 10);
        ram.mem().set_u32(s3::object_kind_address(130) + 8, kFlashContact);
        ram.mem().set_u8(work_of(object) + 0x28, 1);
        current(object);
        return object;
    }

    float f0() { return guest_fpr_s(&ctx, 0); }
    float f2() { return guest_fpr_s(&ctx, 2); }

    // The game's own pass of the next tick begins.
    void next_game_pass() {
        preview_state().objects_pass = false;
        hook(kObjectsEntry);
    }

    static SimulationSlice slice(std::uint64_t offset, std::uint64_t duration = kField, std::uint64_t tick = 4) {
        return {duration, kTwoFieldTick, tick, offset};
    }
};

// A slice shorter than 60 units at a tick's start updates no pickup or flash: the gate notes the
// slice for the object's next scope in that tick instead.
TEST_F(ObjectSites, ATickStartSliceBelowSixtyUnitsSkipsPickupsAndFlashes) {
    struct Case {
        const char* name;
        bool flash;
        std::uint64_t offset;
        std::uint64_t duration;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"pickup, 59 at the tick's start", false, 0, 59, 1}, {"pickup, 60", false, 0, 60, 0},
        {"flash, 59 at the tick's start", true, 0, 59, 1},   {"flash, 60", true, 0, 60, 0},
        {"pickup, 59 later in the tick", false, 60, 59, 0},
    };
    preview_state().objects_pass = true;
    std::uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slot;
        const std::uint32_t object = c.flash ? flash(slot) : pickup(slot, 1);
        {
            const InSlice in{slice(c.offset, c.duration)};
            EXPECT_EQ(hook(kGate), c.answer);
            native_preview_end_object_scopes();
        }
        const GameplayPreviewState& state = preview_state();
        const PickupTickStartMark& mark = state.pickup_tick_marks[slot];
        EXPECT_EQ(mark.valid, c.answer == 1);
        if (mark.valid) {
            EXPECT_EQ(mark.object, object);
            EXPECT_EQ(mark.duration, c.duration);
            EXPECT_EQ(mark.tick_index, 4u);
            EXPECT_EQ(mark.tick_length, kTwoFieldTick);
        }
        EXPECT_EQ(state.handled_in_slice[slot], c.answer == 0 ? 1 : 0);
        EXPECT_EQ(state.pickup_identities[slot].valid, c.answer == 0);
    }
}

TEST_F(ObjectSites, TheNativePassSkipsWhatItCannotRun) {
    struct Case {
        const char* name;
        bool supported;
        bool running;
        bool in_slice;
    };
    const Case cases[] = {
        {"an object of no supported kind", false, true, true},
        {"the preview not running", true, false, true},
        {"no slice open", true, true, false},
    };
    preview_state().objects_pass = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = make_object(3, c.supported ? 0 : 200, kCommonRoutine);
        current(object);
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        std::optional<InSlice> in;
        if (c.in_slice) {
            in.emplace(slice(0));
        }
        EXPECT_EQ(hook(kGate), 1);
        EXPECT_EQ(preview_state().handled_in_slice[3], 0);
    }
}

// An object an enemy spawned in a tick counts as born at that tick's end: until then it is not
// updated, and from then on it ages from that instant.
TEST_F(ObjectSites, AnEnemysSpawnWaitsForTheEndOfItsTick) {
    const std::uint32_t object = make_object(5, 0, kCommonRoutine);
    current(object);
    GameplayPreviewState& state = preview_state();
    state.objects_pass = true;
    const std::uint64_t end = 5 * kTwoFieldTick;
    state.enemy_spawns[5] = {native_preview_birth_candidate(ram.rdram(), object, end), end, kTwoFieldTick,
                             state.generation, true};
    {
        const InSlice in{slice(kField, kField, 4)};
        EXPECT_EQ(hook(kGate), 1);
        EXPECT_TRUE(state.enemy_spawns[5].valid) << "kept for the tick's end";
    }
    {
        const InSlice in{slice(0, kField, 5)};
        EXPECT_EQ(hook(kGate), 0);
        native_preview_end_object_scopes();
    }
    EXPECT_FALSE(state.enemy_spawns[5].valid);
    EXPECT_TRUE(state.object_births[5].born);
    EXPECT_EQ(state.object_births[5].birth, end);

    state.enemy_spawns[5] = {native_preview_birth_candidate(ram.rdram(), object, end), end, kTwoFieldTick,
                             state.generation + 1, true};
    state.object_births[5] = {};
    const InSlice in{slice(0, kField, 4)};
    EXPECT_EQ(hook(kGate), 0) << "a spawn of another preview is no spawn of this object";
    native_preview_end_object_scopes();
    EXPECT_FALSE(state.enemy_spawns[5].valid);
    EXPECT_FALSE(state.object_births[5].born);
}

// In the game's own pass an unsupported object always updates; a supported one only when the
// preview moves it through records that settled or the game takes its step from its own values,
// else the slices already advanced it.
TEST_F(ObjectSites, TheGamesOwnPassUpdatesWhatTheSlicesDidNotAdvance) {
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t state;
        bool met_in_a_slice;
        bool running;
        std::int32_t answer;
        std::uint32_t routine = kCommonRoutine;
    };
    const Case cases[] = {
        {"an object of no supported kind", 200, 1, false, true, 0},
        {"a supported object of its own routine", 80, 1, false, true, 1, kKind80Routine},
        {"a supported object of its own routine, the preview not running", 80, 1, false, false, 0, kKind80Routine},
        // The game takes the step of an object the common routine moves itself, from its own values.
        {"an object the common routine moves", 0, 1, false, true, 0},
        {"an object the common routine moves, the slices ran", 0, 1, true, true, 0},
        {"a scattering pickup", 111, 3, false, true, 0},
        // The game takes a collected pickup's step itself, from its own values, met by a slice or not.
        {"a collected pickup the slices ran", 111, 10, true, true, 0},
        {"a collected pickup no slice met", 111, 10, false, true, 0},
    };
    std::uint32_t slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slot;
        const std::uint32_t object =
            c.kind == 111 ? moving_pickup(slot, c.state) : make_object(slot, c.kind, c.routine);
        current(object);
        if (c.met_in_a_slice) {
            preview_state().objects_pass = true;
            const InSlice in{slice(0)};
            ASSERT_EQ(hook(kGate), 0);
            native_preview_end_object_scopes();
        }
        preview_state().objects_pass = false;
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        EXPECT_EQ(hook(kGate), c.answer);
        ram.mem().set_s32(pool_record(1) + 0x94, 1);
    }
}

// A record made in one tick's slices settles in the game's pass of the next tick, and only there.
TEST_F(ObjectSites, ARecordSettlesAtTheGateOfTheNextGamePassOnly) {
    struct Case {
        const char* name;
        int game_passes;
        std::uint32_t height_after;
    };
    const Case cases[] = {
        {"the next game pass", 1, bits(50.0f)},
        {"a game pass later", 2, bits(77.0f)},
    };
    std::uint32_t slot = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slot;
        const std::uint32_t object = moving_pickup(slot, 4);  // revealing
        ram.mem().set_f32(object + 0xA0, 50.0f);
        preview_state().objects_pass = true;
        {
            const InSlice in{slice(0, kTwoFieldTick)};
            ASSERT_EQ(hook(kGate), 0);
            ram.mem().set_f32(object + 0xA0, 77.0f);  // the slice's in-between height
            EXPECT_EQ(hook(kIterationEnd), 0);
            native_preview_end_object_scopes();
        }
        for (int pass = 0; pass < c.game_passes; ++pass) {
            next_game_pass();
        }
        EXPECT_EQ(hook(kGate), 0) << "a revealing pickup runs in the game's pass";
        EXPECT_EQ(ram.mem().u32(object + 0xA0), c.height_after);
    }
}

// The preview's timeline may enter a new tick before the game's own pass has run again: the record
// made afresh there still settles to the game's values, not to the preview's in-between ones.
TEST_F(ObjectSites, ARecordMadeInALaterTickBeforeTheGamePassStillSettlesToTheGamesValues) {
    struct Case {
        const char* name;
        std::int32_t state;
    };
    const Case cases[] = {{"revealing", 4}, {"shrinking", 6}};
    std::uint32_t slot = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = moving_pickup(++slot, c.state);
        const std::uint32_t work = work_of(object);
        const GuestMemory mem = ram.mem();
        if (c.state == 6) {
            mem.set_f32(work + 0x14, -1.0f);
            for (const std::uint32_t scale : {object + 0x18, object + 0x1C, object + 0x20, work + 0x30}) {
                mem.set_f32(scale, 3.0f);
            }
        }
        mem.set_f32(object + 0xA0, 50.0f);
        preview_state().objects_pass = true;
        for (const std::uint64_t tick : {4u, 5u}) {
            const InSlice in{slice(0, kField, tick)};
            ASSERT_EQ(hook(kGate), 0);
            mem.set_f32(object + 0xA0, 70.0f + static_cast<float>(tick));  // the slice's in-between height
            EXPECT_EQ(hook(kIterationEnd), 0);
            native_preview_end_object_scopes();
        }
        next_game_pass();
        EXPECT_EQ(hook(kGate), 0) << "the pickup runs in the game's pass";
        EXPECT_EQ(ram.mem().u32(object + 0xA0), bits(50.0f));
    }
}

// A stationary pickup the slices collected gets its tick-start turn and blink back before the
// game's own pass collects it, so the collection starts from the game's own values.
TEST_F(ObjectSites, AStationaryPickupCollectedInTheSlicesGetsItsTickStartValuesBack) {
    struct Case {
        const char* name;
        std::uint8_t started;  // work byte +0x28 in the game's pass
        bool restored;
    };
    const Case cases[] = {{"collected", 0, true}, {"collected, its state started", 1, false}};
    std::uint32_t slot = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slot;
        const std::uint32_t object = pickup(slot, 1);
        const std::uint32_t work = work_of(object);
        const GuestMemory mem = ram.mem();
        mem.set_f32(object + 0x10, 30.0f);
        mem.set_f32(work + 0xC4, 0.5f);
        mem.set_u8(work + 0xC8, 1);
        mem.set_u8(work + 0x2A, 2);
        preview_state().objects_pass = true;
        {
            const InSlice in{slice(0, kTwoFieldTick)};
            ASSERT_EQ(hook(kGate), 0);
            native_preview_end_object_scopes();
        }
        mem.set_s32(object + 0x94, 10);
        mem.set_f32(object + 0x10, 45.0f);
        mem.set_f32(work + 0xC4, 0.75f);
        mem.set_u8(work + 0xC8, 0);
        mem.set_u8(work + 0x28, c.started);
        // What the idle routine's refresh leaves in the slice that ends the tick.
        StationaryPickupRecord& record = snapshot_tables().stationary[slot];
        ASSERT_TRUE(record.valid);
        record.latest = {bits(45.0f), bits(0.75f), 0, 2};
        record.last_refresh_end = kTwoFieldTick;
        next_game_pass();
        hook(kGate);
        EXPECT_EQ(mem.u32(object + 0x10), bits(c.restored ? 30.0f : 45.0f));
        EXPECT_EQ(mem.u32(work + 0xC4), bits(c.restored ? 0.5f : 0.75f));
        EXPECT_EQ(mem.u8(work + 0xC8), c.restored ? 1 : 0);
        EXPECT_EQ(record.valid, !c.restored);
    }
}

// The fade level at the slice's end along the tick's step: 0.5 +- 0.09375 x 1/2.
TEST_F(ObjectSites, TheFadeStepsAnswerTheLevelAtTheSlicesEnd) {
    ram.mem().set_f64(kGrowStep, 0.09375);
    struct Case {
        const char* name;
        std::uint32_t site;
        bool objects_pass;
        std::int32_t answer;
        double level;
    };
    const Case cases[] = {
        {"fade in", kFadeInStep, true, 1, 0.546875},
        {"fade out", kFadeOutStep, true, 1, 0.453125},
        {"fade in, the game's pass", kFadeInStep, false, 0, 0.5},
    };
    std::uint32_t slot = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = flash(++slot);
        ram.mem().set_f32(work_of(object) + 0xC4, 0.5f);  // the level f0 was read from
        preview_state().objects_pass = c.objects_pass;
        const InSlice in{slice(0)};
        ctx.f[0].d = 0.5;
        EXPECT_EQ(hook(c.site), c.answer);
        EXPECT_EQ(ctx.f[0].d, c.level);
    }
}

// Scattering (state 3): x and z follow the tick's velocity change towards the wander step's
// forecast, y moves straight to the forecast height; u = 1/2.
TEST_F(ObjectSites, AScatteringPickupMovesTowardsItsForecastAlongTheTick) {
    const std::uint32_t object = moving_pickup(50, 3);
    const std::uint32_t work = work_of(object);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work + 0x00, 4.0f);  // the scatter count
    mem.set_f32(object + 0x9C, 10.0f);
    mem.set_f32(object + 0xA0, 100.0f);
    mem.set_f32(object + 0xA4, -20.0f);
    mem.set_f32(work + 0x10, 6.0f);
    mem.set_f32(work + 0x18, -8.0f);
    preview_state().objects_pass = true;
    {
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        // The forecast the wander site leaves: y 130, velocity x 0, z -4.
        ScatterForecast& forecast = snapshot_tables().scatter[50].forecast;
        forecast.y = bits(130.0f);
        forecast.vx = bits(0.0f);
        forecast.vz = bits(-4.0f);
        struct Axis {
            std::uint32_t site;
            float position;
        };
        // x: 10 + (1/2 (-6) 1/4 + 3 x 1/2); y: 100 + 30 / 2; z: -20 + (1/2 x 4 x 1/4 - 6 x 1/2).
        for (const Axis axis : {Axis{kMoveX, 10.75f}, Axis{kMoveY, 115.0f}, Axis{kMoveZ, -22.5f}}) {
            SCOPED_TRACE(axis.site);
            guest_set_fpr_s(&ctx, 2, 6.0f);
            EXPECT_EQ(hook(axis.site), 1);
            EXPECT_EQ(bits(f0()), bits(axis.position));
            EXPECT_EQ(bits(f2()), bits(0.0f));
        }
        native_preview_end_object_scopes();
    }
    const InSlice later{slice(0, kField, 5)};
    EXPECT_EQ(hook(kMoveY), 0) << "a record of another tick gives no answer";
}

TEST_F(ObjectSites, AHoveringPickupMovesByItsVelocityAlongTheTick) {
    const std::uint32_t object = moving_pickup(51, 1);
    const std::uint32_t work = work_of(object);
    ram.mem().set_f32(object + 0x9C, 10.0f);
    ram.mem().set_f32(object + 0xA0, 50.0f);
    ram.mem().set_f32(work + 0x10, 4.0f);
    ram.mem().set_f32(work + 0x14, -2.0f);
    preview_state().objects_pass = true;
    const InSlice in{slice(0)};
    ASSERT_EQ(hook(kGate), 0);
    EXPECT_EQ(hook(kMoveX), 1);
    EXPECT_EQ(bits(f0()), bits(12.0f));
    EXPECT_EQ(hook(kMoveY), 1);
    EXPECT_EQ(bits(f0()), bits(49.0f));
    native_preview_end_object_scopes();
}

// A released pickup (state 2) falls from its tick-start height and speed towards the settle speed
// the settle query found; on a parent the game moves it.
TEST_F(ObjectSites, AFallingPickupSettlesTowardsTheSettleSpeed) {
    struct Case {
        const char* name;
        float settle_speed;
        bool parent;
        std::int32_t answer;
        float height;
    };
    const Case cases[] = {
        // 50 + (1/2 (-4) 1/4 + (-2 - 2) x 1/2).
        {"falling", -6.0f, false, 1, 47.5f},
        {"settled", 0.0f, false, 1, 50.0f},
        {"on a parent", -6.0f, true, 0, 50.0f},
    };
    std::uint32_t slot = 52;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = moving_pickup(++slot, 2);
        const std::uint32_t work = work_of(object);
        const GuestMemory mem = ram.mem();
        mem.set_s16(work + 0x34, 1);
        mem.set_f32(work + 0x1C, 2.0f);
        mem.set_f32(work + 0x14, -2.0f);
        mem.set_f32(object + 0xA0, 50.0f);
        preview_state().objects_pass = true;
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        PickupAttachedSnapshot& record = snapshot_tables().attached[slot];
        record.settle_speed = c.settle_speed;
        record.parent = c.parent ? pool_record(1) : 0;
        guest_set_fpr_s(&ctx, 0, 50.0f);
        EXPECT_EQ(hook(kMoveY), c.answer);
        EXPECT_EQ(bits(f0()), bits(c.height));
        native_preview_end_object_scopes();
    }
}

// Rising and shrinking pickups climb at their captured vertical speed, and stand still once the
// rise has reached 250 or the shrink its end.
TEST_F(ObjectSites, ARisingOrShrinkingPickupClimbsAtItsRateUntilItsEnd) {
    ram.mem().set_f64(kShrinkStep, 0.75);
    struct Case {
        const char* name;
        std::int32_t state;
        float speed;
        float height;
        float scale;
        std::int16_t counter;
        float answer;
    };
    const Case cases[] = {
        {"rising", 5, 5.0f, 100.0f, 1.5f, 3, 102.5f},
        {"risen to 250", 5, 5.0f, 250.0f, 1.5f, 0, 250.0f},
        {"at 250, counter running", 5, 5.0f, 250.0f, 1.5f, 3, 252.5f},
        {"shrinking", 6, -1.0f, 100.0f, 3.0f, 0, 99.5f},
        {"shrunk: 2.75 - 0.75 is at most 2", 6, -1.0f, 100.0f, 2.75f, 0, 100.0f},
    };
    std::uint32_t slot = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = moving_pickup(++slot, c.state);
        const std::uint32_t work = work_of(object);
        const GuestMemory mem = ram.mem();
        mem.set_f32(work + 0x14, c.speed);
        mem.set_f32(object + 0xA0, c.height);
        for (const std::uint32_t scale : {object + 0x18, object + 0x1C, object + 0x20, work + 0x30}) {
            mem.set_f32(scale, c.scale);
        }
        mem.set_s16(work + 0x34, c.counter);
        preview_state().objects_pass = true;
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        EXPECT_EQ(hook(kMoveY), 1);
        EXPECT_EQ(bits(f0()), bits(c.answer));
        native_preview_end_object_scopes();
    }
}

TEST_F(ObjectSites, APickupReachingItsHeightStepWithoutItsRecordThrows) {
    preview_state().objects_pass = true;
    const InSlice in{slice(0)};
    const std::uint32_t falling = moving_pickup(70, 2);
    ram.mem().set_s16(work_of(falling) + 0x34, 1);
    ram.mem().set_f32(work_of(falling) + 0x1C, 2.0f);
    EXPECT_THROW_MESSAGE(hook(kMoveY), std::logic_error, "Missing Native pickup settle geometry period");
    const std::uint32_t rising = moving_pickup(71, 5);
    for (const std::uint32_t scale : {rising + 0x18, rising + 0x1C, rising + 0x20, work_of(rising) + 0x30}) {
        ram.mem().set_f32(scale, 1.0f);
    }
    EXPECT_THROW_MESSAGE(hook(kMoveY), std::logic_error, "Missing periodic effect geometry period");
    EXPECT_EQ(hook(kMoveX), 0) << "only the height step needs them";
}

// The flash's delayed action (kind 130, state 1) waits for the slice that ends the tick and runs
// there once; a pass that finds the flash changed runs it again.
class FlashDelay : public ObjectSites {
protected:
    FlashDelay() {
        object_ = flash(80);
        ram.mem().set_s32(object_ + 0x94, 1);
        ram.mem().set_s16(work_of(object_) + 0x44, 12);
    }
    std::int32_t pass(std::uint64_t offset, std::uint64_t tick = 4) {
        const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, tick, offset}};
        const std::int32_t action = hook(kDelayedAction);
        EXPECT_EQ(hook(kRoutineEnd), 0);
        return action;
    }
    static constexpr std::uint32_t kDelayedAction = 0x801ED520;
    static constexpr std::uint32_t kRoutineEnd = 0x801ED5E8;
    std::uint32_t object_ = 0;
};

TEST_F(FlashDelay, TheActionRunsOncePerTickAtItsEndAndAgainWhenTheFlashChanged) {
    preview_state().objects_pass = true;
    EXPECT_EQ(pass(0), 1) << "waits for the tick's end";
    EXPECT_EQ(pass(kField), 1);
    preview_state().command_includes_duration = false;
    EXPECT_EQ(pass(2 * kField), 0) << "the tick's last slice runs it";
    EXPECT_TRUE(preview_state().command_includes_duration);
    EXPECT_EQ(pass(2 * kField), 1) << "a second pass in that slice does not";
    ram.mem().set_s16(work_of(object_) + 0x44, 13);
    EXPECT_EQ(pass(2 * kField), 0) << "work +0x44 changed";
    EXPECT_EQ(pass(2 * kField, 5), 0) << "the next tick runs it again";
    EXPECT_EQ(hook(kDelayedAction), 0) << "outside a slice the game's code runs";
}

TEST_F(FlashDelay, AFlashOutsideItsFirstStateOrAnotherObjectIsAFault) {
    ram.mem().set_s32(object_ + 0x94, 10);
    {
        const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, 4, kField}};
        EXPECT_EQ(hook(kDelayedAction), 1) << "the state is tested only when the action would run";
    }
    const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, 4, 2 * kField}};
    EXPECT_THROW_MESSAGE(hook(kDelayedAction), std::logic_error, "Flash delay invoked outside state1");
    const GuestMemory mem = ram.mem();
    const std::uint32_t contact = s3::object_kind_address(130) + 8;
    mem.set_u32(contact, kFlashContact + 4);
    EXPECT_THROW_MESSAGE(hook(kRoutineEnd), std::logic_error, "Invalid flash delay actor or callback identity");
    mem.set_u32(contact, kFlashContact);
    mem.set_s16(work_of(object_) + 0x20, 131);
    EXPECT_THROW_MESSAGE(hook(kRoutineEnd), std::logic_error, "Invalid flash delay actor or callback identity");
    mem.set_s16(work_of(object_) + 0x20, 130);
    register_model(mem.u32(object_ + 0x74), 0);
    EXPECT_THROW_MESSAGE(hook(kRoutineEnd), std::logic_error, "Unregistered flash delay model");
}

}  // namespace object_update_sites_test
}  // namespace preview_test
