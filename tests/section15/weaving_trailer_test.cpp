// Kinds 339 and 340, the weaving trailer and its drifting trail, run tick by tick through their
// behaviour routines.
#include "game/section15/weaving_trailer.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_update.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace weaving_trailer_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kTrailer = 0x802234D0;
constexpr std::uint32_t kDrift = 0x802239C0;

class TrailerTest : public stage_overlay_test::EnemyWorldTest {
protected:
    TrailerTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply,
                   fn0::velm_mtxf_transform_point, fn3::velm_object_create_group, fn3::velm_object_destroy_with_drop});
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        mem.set_f64(game::section15::kKind339WeaveFactor, 0.5);
        mem.set_f64(game::section15::kKind339HeightShare, 0.5);
        mem.set_f32(game::section03::kPlayerCopyY, 100.0f);
        work.home_y = 150;
        object.y = 150.0f;
    }
    void tick(std::uint32_t behaviour = kTrailer) { call().call_at(behaviour); }
    std::size_t trails() const { return calls_to(fn3::velm_object_create_group).size(); }

    float flat_distance = 5000.0f;
};

TEST_F(TrailerTest, ItWeaves91TicksThenTurnsAbout18AndWeavesBackWhileThePlayerStaysNear) {
    flat_distance = 300.0f;
    sine = 0.5f;
    enter(2);
    object.rotation_y = 40.0f;
    int weave_ticks = 0;
    while (work.counter[0] == 0 && weave_ticks < 200) {
        tick();
        ++weave_ticks;
        if (weave_ticks == 1) {
            // 90 times the sine, then about the base heading.
            EXPECT_EQ(work.heading, 85.0f);
            EXPECT_EQ(work.speed, 20.0f);
        }
    }
    EXPECT_EQ(weave_ticks, 91);
    EXPECT_EQ(sine_arguments.front(), 0.0f);
    EXPECT_EQ(sine_arguments.back(), 450.0f) << "the last phase is 900";
    std::vector<float> headings;
    int turn_ticks = 0;
    while (work.counter[0] == 1 && turn_ticks < 40) {
        tick();
        ++turn_ticks;
        headings.push_back(work.heading);
    }
    EXPECT_EQ(turn_ticks, 18);
    EXPECT_EQ(headings.front(), 75.0f);
    EXPECT_EQ(headings.back(), 265.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.value_float[5], 220.0f) << "the base heading turned about";
    EXPECT_EQ(object.state, 2);
}

TEST_F(TrailerTest, WithThePlayerBeyond700AtTheTurnsEndItRestsAgain) {
    flat_distance = 300.0f;
    enter(2);
    tick();
    work.counter[0] = 1;
    work.counter[1] = 16;
    flat_distance = 700.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).back().args[2], game::section15::kKind339RestScript);
}

TEST_F(TrailerTest, ItsHeightEasesTowardTheBandButNeverLeavesIt) {
    struct Case {
        float player;
        float y_after;
    };
    // Half the way to 100 above the player a tick, unless that leaves 150 +- 200.
    for (const Case c : {Case{100.0f, 175.0f}, Case{450.0f, 350.0f}, Case{500.0f, 150.0f}, Case{-350.0f, -50.0f},
                         Case{-500.0f, 150.0f}}) {
        flat_distance = 300.0f;
        enter(2);
        object.y = 150.0f;
        mem.set_f32(game::section03::kPlayerCopyY, c.player);
        tick();
        EXPECT_EQ(object.y, c.y_after) << c.player;
    }
}

TEST_F(TrailerTest, ItLeavesATrailEveryFourTicksAtRestAndEveryThreeWeaving) {
    enter(1);
    for (int t = 0; t < 8; ++t) {
        tick();
    }
    EXPECT_EQ(trails(), 2u);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).front().args[0], game::section15::kKind339TrailList);
    flat_distance = 300.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    for (int t = 0; t < 9; ++t) {
        tick();
    }
    EXPECT_EQ(trails(), 5u);
}

class DriftTest : public TrailerTest {
protected:
    DriftTest() {
        mem.set_f64(game::section15::kKind340ScaleUnit, 0.25);
        mem.set_f64(game::section15::kKind340WaveFactor, 0.5);
        mem.set_f64(game::section15::kKind340PulseShrink, 0.0);
        mem.set_f64(game::section15::kKind340PulseFloor, 0.0);
        mem.set_f64(game::section15::kKind340PulseGrowth, 0.0);
        mem.set_f64(game::section15::kKind340PulseTop, 8.0);
    }
};

TEST_F(DriftTest, ItIsGoneByItsSixteenthTickAndItsPitchStopsRisingAt250) {
    const std::uint32_t draw = 35;
    answer(fn0::velm_random_below, draw);
    object.y = 150.0f;
    enter(1);
    std::vector<float> pitches;
    int ended = 0;
    for (int t = 1; t <= 20 && ended == 0; ++t) {
        tick(kDrift);
        pitches.push_back(work.pitch);
        if (object.state == 10) {
            ended = t;
        }
    }
    EXPECT_EQ(ended, 15);
    EXPECT_EQ(object.y, 185.0f) << "raised by the draw";
    EXPECT_EQ(object.scale_x, 9.25f) << "(35 + 2) size units";
    // From 100 + 35, 10 a tick until the first value of 250 or more.
    EXPECT_EQ(pitches[0], 145.0f);
    EXPECT_EQ(pitches[10], 245.0f);
    EXPECT_EQ(pitches[11], 255.0f);
    EXPECT_EQ(pitches.back(), 255.0f);
    tick(kDrift);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

TEST_F(DriftTest, AnyContactWallOrFloorEndsItAtOnce) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
        bool floor;
    };
    for (const Case c : {Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, true}}) {
        enter(1);
        contact = c.contact;
        blocked = c.blocked;
        stand_in(fn3::velm_object_probe_next_position,
                 [f = c.floor](std::uint8_t*, guest_context* ctx) { ctx->r[2] = f ? 1 : 0; });
        tick(kDrift);
        EXPECT_EQ(object.state, 10) << c.contact << c.blocked << c.floor;
    }
}

}  // namespace weaving_trailer_test
