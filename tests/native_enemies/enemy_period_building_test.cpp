// The record a recorded run leaves, rule by rule: the fade equation by kind, the parent named by
// the work block, and the per-section overrides of the position.
#include "enemy_fixture.h"

#include "native/enemies/enemy_entry_hook.h"

#include <cmath>

namespace enemy_period_building_test {

using namespace enemy_test;

constexpr std::uint32_t kSection31 = 0xD9910;
constexpr std::uint32_t kSection32 = 0xDFC40;
constexpr std::uint32_t kSwellRadians = 0x802113A8;
constexpr velm::native_time::SimulationSlice kSlice{500'000'000, 2'000'000'000, 4, 0};

class EnemyPeriodBuilding : public EnemyFixture {
protected:
    EnemyActorIdentity enemy(const EnemyKindRoutines& routines, std::uint32_t index = 60) {
        use_kinds({routines});
        loaded_sections() = {routines.section_rom};
        const std::uint32_t object = make_enemy(index, static_cast<std::int16_t>(routines.kind), routines);
        const EnemyActorLookup lookup = native_enemy_actor_lookup(ram.rdram(), object);
        EXPECT_TRUE(lookup.found);
        return lookup.identity;
    }

    // A store the run made, still in guest memory.
    void stored(std::uint32_t address, float start, float end) {
        Equation e;
        e.address = static_cast<std::int32_t>(address);
        e.kind = 18;
        e.start = start;
        e.end = end;
        e.rate = static_cast<double>(end) - static_cast<double>(start);
        native_enemy_record_equation(e);
        ram.mem().set_f32(address, end);
    }

    const Period& build(const EnemyActorIdentity& id, EnemyStateBefore before = {}) {
        if (before.object_state == 0) {
            before.object_state = ram.mem().s32(id.object + 0x94);
        }
        native_enemy_build_period(ram.rdram(), id, before, kSlice, nullptr);
        return *native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    }
};

TEST_F(EnemyPeriodBuilding, TheFadeFollowsTheKindsOwnEquation) {
    const EnemyActorIdentity id = enemy({kSection32, 296, 0, 0x8021E8C4, 0x8021E900});
    ram.mem().set_f32(id.model + 0x78, 0.5f);
    stored(id.work + 0x58, 1.0f, 0.5f);
    const Period& r = build(id);
    ASSERT_TRUE(r.fade.has_value());
    EXPECT_EQ(r.fade->address, static_cast<std::int32_t>(id.model + 0x78));
    EXPECT_EQ(r.fade->start, 1.0f);
    EXPECT_EQ(r.fade->end, 0.5f);
    EXPECT_EQ(ram.mem().f32(id.work + 0x58), 1.0f) << "the work float is rewound";
}

TEST_F(EnemyPeriodBuilding, AKindWithoutAFadeRuleHasNone) {
    const EnemyActorIdentity id = enemy(kKind264);
    ram.mem().set_f32(id.model + 0x78, 0.5f);
    stored(id.work + 0x58, 1.0f, 0.5f);
    EXPECT_FALSE(build(id).fade.has_value());
}

TEST_F(EnemyPeriodBuilding, Kind258PulsesItsFadeOnItsCounter) {
    const EnemyActorIdentity id = enemy({kSection3, 258, 0, 0x801E5598, 0x801E5600});
    ram.mem().set_f32(id.model + 0x78, 0.25f);
    ram.mem().set_s16(id.work + 0x34, 12);
    ram.mem().set_f64(kSwellRadians, 0.017453292519943295);
    const Period& r = build(id);
    ASSERT_TRUE(r.fade.has_value());
    EXPECT_EQ(r.fade->kind, 20u);
    EXPECT_EQ(r.fade->phase, 7.0);
    EXPECT_EQ(r.fade->rate, 5.0);
    EXPECT_EQ(r.fade->amplitude, 1.0);
    EXPECT_EQ(r.fade->scale, 0.017453292519943295);
    EXPECT_EQ(r.fade->end, 0.25f);
    EXPECT_EQ(r.fade->start, static_cast<float>(std::sin(0.017453292519943295 * 7.0)));
}

TEST_F(EnemyPeriodBuilding, Kind257PulsesItsFadeWithTheLatchedAnimationOfItsLastRecord) {
    const EnemyActorIdentity id = enemy({kSection3, 257, 0, 0x801E53D0, 0x801E5400});
    ram.mem().set_f32(id.model + 0x78, 0.25f);
    EXPECT_EQ(build(id).fade->kind, 18u) << "no earlier record: the constant fade";
    velm::native_model::NativeAnimationSnapshot sample;
    sample.time = 10.0f;
    native_enemy_stores().latched_samples[id.model] = sample;
    struct Case {
        std::uint8_t frozen;
        float speed;
        double rate;
    };
    for (const Case c : {Case{0, 0.0f, 3.0}, Case{0, 1.5f, 1.5}, Case{1, 1.5f, 0.0}}) {
        ram.mem().set_u8(id.work + 0xC9, c.frozen);
        ram.mem().set_f32(id.work + 0xCC, c.speed);
        const Period& r = build(id);
        ASSERT_TRUE(r.fade.has_value());
        EXPECT_EQ(r.fade->kind, 2u) << c.rate;
        EXPECT_EQ(r.fade->rate, c.rate);
        EXPECT_EQ(r.fade->phase, 10.0 - c.rate);
        EXPECT_EQ(r.fade->end, 0.25f);
    }
}

TEST_F(EnemyPeriodBuilding, Kinds269And270HoldTheirHeightInState2) {
    struct Case {
        std::int32_t state_before;
        std::int16_t work_34;
        bool held;
    };
    const Case cases[] = {{2, 1, true}, {2, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        const EnemyActorIdentity id = enemy({kSection31, 269, 0, 0x8021E288, 0x8021E300});
        ram.mem().set_s32(id.object + 0x94, 2);
        ram.mem().set_s16(id.work + 0x34, c.work_34);
        EnemyStateBefore before;
        before.object_state = c.state_before;
        const Period& r = build(id, before);
        EXPECT_EQ(r.axis_overrides[1].set != 0, c.held) << c.state_before << " " << c.work_34;
        if (c.held) {
            EXPECT_EQ(r.axis_overrides[1].value, 22.0f) << "the height 20 and a vertical speed of 2";
            EXPECT_EQ(native_enemy_axis_value(r, 0.25, 1).position, 22.0f);
        }
        EXPECT_EQ(r.axis_overrides[0].set, 0u);
        native_enemy_reset();
    }
}

// A routine that steps its own position back (out of a wall) without a hooked store, which the
// object update's step then adds again: the game holds the word over the tick, and so do the
// frames; an axis the routine left alone moves by its velocity from where it stands.
TEST_F(EnemyPeriodBuilding, APositionStepBackWithoutAHookHoldsWhereTheTickBegan) {
    const EnemyActorIdentity id = enemy(kKind264);
    build(id);  // the tick before: the enemy was recorded and drawn
    ram.mem().set_f32(id.object + 0x9C, 100.0f);
    ram.mem().set_f32(id.object + 0xA4, 40.0f);
    ram.mem().set_f32(id.work + 0x10, 8.0f);
    ram.mem().set_f32(id.work + 0x18, -4.0f);
    native_enemy_note_words_before(ram.rdram(), id.object, id.work);
    ram.mem().set_f32(id.object + 0x9C, 92.0f);
    const Period& r = build(id);
    EXPECT_EQ(ram.mem().f32(id.object + 0x9C), 100.0f) << "the word starts the tick where it began";
    EXPECT_EQ(r.end_position[0], 100.0f);
    for (const double u : {0.0, 0.25, 0.5, 0.875}) {
        EXPECT_EQ(native_enemy_axis_value(r, u, 0).position, 100.0f) << u;
        EXPECT_EQ(native_enemy_axis_value(r, u, 2).position, static_cast<float>(40.0 - 4.0 * u)) << u;
    }
}

// The first recorded run of an enemy places it (nothing drew it before): it is drawn where the
// routine put it, moving on by its velocity, and riders that copy its motion read the same start.
TEST_F(EnemyPeriodBuilding, AFirstRunsPlacementStartsWhereTheRoutinePutIt) {
    const EnemyActorIdentity id = enemy(kKind264);
    ram.mem().set_f32(id.work + 0x10, 8.0f);
    native_enemy_note_words_before(ram.rdram(), id.object, id.work);
    ram.mem().set_f32(id.object + 0x9C, -450.0f);
    const Period& r = build(id);
    EXPECT_EQ(ram.mem().f32(id.object + 0x9C), -450.0f);
    for (const double u : {0.0, 0.25, 0.5}) {
        EXPECT_EQ(native_enemy_axis_value(r, u, 0).position, static_cast<float>(-450.0 + 8.0 * u)) << u;
    }
}

TEST_F(EnemyPeriodBuilding, Kind133InState1RidesTheObjectItsWorkBlockNames) {
    const EnemyKindRoutines carrier = kKind264;
    const EnemyKindRoutines rider{kSection3, 133, 0x801E5000, 0x801E5598, 0x801E5200};
    use_kinds({carrier, rider});
    loaded_sections() = {kSection3, kSection5};
    const std::uint32_t parent = make_enemy(35, 264, carrier);
    const std::uint32_t child = make_enemy(60, 133, rider);
    const EnemyActorIdentity id = native_enemy_actor_lookup(ram.rdram(), child).identity;
    struct Case {
        std::int16_t index;
        bool has_parent;
    };
    for (const Case c : {Case{35, true}, Case{600, false}, Case{29, false}}) {
        ram.mem().set_s16(id.work + 0x7C, c.index);
        const Period& r = build(id);
        EXPECT_EQ(r.has_parent, c.has_parent) << c.index;
        if (c.has_parent) {
            EXPECT_EQ(r.parent_identity.object, parent);
            ASSERT_NE(r.parent_snapshot, nullptr);
            EXPECT_EQ(r.parent_snapshot->output_position[0], 10.0f) << "the parent's position now, without a record";
        }
        native_enemy_stores().periods[*native_enemy_slot_of(child)].reset();
    }
}

}  // namespace enemy_period_building_test
