// Section 34's small kinds: the side pieces on their rows, the tethered effect and the glow on their
// parents, the seeker and straight shots and the ground runner, puffs, debris, bursts and sized
// one-shots. Expected sizes come from twin_expected_values.py.
#include "game/section34/cast.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/effect_creators.h"
#include "game/section03/player_parts.h"
#include "game/section34/shared_routines.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cast_test {

using namespace twin_test;
namespace fn1 = game::section01::fn;
namespace fn34 = game::section34::fn;
namespace site34 = game::section34::site;

constexpr std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

inline bool g_replay = false;

class CastTest : public TwinWorld {
protected:
    CastTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        stand_ins({fn0::velm_object_set_rotation_axis_order, fn3::velm_object_set_draw_variant,
                   fn3::velm_effect_spawn_b, fn3::velm_object_set_vertical_motion,
                   fn3::velm_current_object_destroy_with_drop, fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate,
                   fn0::velm_mtxf_multiply, fn3::velm_world_request_area_number, fn3::velm_world_request_area_change,
                   fn1::velm_event_flag_set});
        stand_in(fn3::velm_effect_spawn, [this](std::uint8_t* r, guest_context* c) {
            effect_sounds.push_back(GuestArgs{r, c}.u32(4));
        });
        // The placement's point lands where the matrices put it; the row point is what they are given.
        stand_in(fn0::velm_mtxf_transform_point, [](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            const GuestMemory m{r};
            m.set_f32(args.u32(4), args.float_bits(1) + kPlaced.x);
            m.set_f32(args.u32(5), args.float_bits(2) + kPlaced.y);
            m.set_f32(args.u32(6), args.float_bits(3) + kPlaced.z);
        });
        answer(fn3::velm_object_fall_and_land, landed);
        answer(fn3::velm_party_count_alive, alive);
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        object.state = 1;
        work.first_call = 0;
    }

    // A parent in pool slot 30, before the object under test, at (100, 200, 300) facing 0.
    std::uint32_t make_parent() {
        const velm_object_record parent{mem, game::section03::object_record_address(30)};
        parent.work = kParentWork;
        parent.state = 2;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work_of(parent).child[i] = -1;
        }
        parent.x = 100.0f;
        parent.y = 200.0f;
        parent.z = 300.0f;
        parent.rotation_y = 0.0f;
        work.parent = 30;
        return parent.address();
    }
    static constexpr std::uint32_t kParentWork = 0x80520000;
    static constexpr game::stage_overlays::FramePoint kPlaced{1000.0f, 2000.0f, 3000.0f};
    std::size_t ended_with_drop() const { return calls_to(fn3::velm_current_object_destroy_with_drop).size(); }

    std::vector<std::uint32_t> scales_set() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn3::velm_object_set_scale)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    std::vector<std::uint32_t> sound_parameters() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            found.push_back(c.args[3]);
        }
        return found;
    }
    std::uint32_t landed = 0;
    std::uint32_t alive = 1;
    std::vector<std::uint32_t> effect_sounds;
};

TEST_F(CastTest, SidePiecesStandOnTheirRowInTheParentsFrameAndTakeItsYaw) {
    struct Case {
        std::uint32_t behaviour;
        std::int16_t variant;
        std::int16_t row;
        game::stage_overlays::FramePoint point;
    };
    const Case cases[] = {
        {fn34::velm_s34_k420_update, 0, 0, {0.0f, 40.0f, 70.0f}},     // in front of the parent
        {fn34::velm_s34_k420_update, 0, -1, {-30.0f, 40.0f, 70.0f}},  // the other side
        {fn34::velm_s34_k420_update, 1, 2, {120.0f, 0.0f, 0.0f}},     // the wide row
        {fn34::velm_s34_k421_update, 0, -2, {-60.0f, 0.0f, 0.0f}},
        {fn34::velm_s34_k421_update, 3, 1, {30.0f, 0.0f, 0.0f}},  // the fixed row has no wide variant
    };
    const velm_object_record parent{mem, make_parent()};
    parent.rotation_y = 7.0f;
    for (const Case& c : cases) {
        object.rotation_y = 55.0f;
        object.state = 1;
        work.first_call = 0;
        work.counter[8] = c.variant;
        work.counter[7] = c.row;
        tick(c.behaviour);
        const auto turn = calls_to(fn0::velm_mtxf_rotate_axis).back();
        EXPECT_EQ(turn.args[1], bits(7.0f));
        EXPECT_EQ(turn.args[3], bits(1.0f));  // about the vertical axis
        const auto move = calls_to(fn0::velm_mtxf_translate).back();
        EXPECT_EQ((std::array<std::uint32_t, 3>{move.args[1], move.args[2], move.args[3]}),
                  (std::array<std::uint32_t, 3>{bits(100.0f), bits(200.0f), bits(300.0f)}));
        const auto point = calls_to(fn0::velm_mtxf_transform_point).back();
        EXPECT_EQ((std::array<std::uint32_t, 3>{point.args[1], point.args[2], point.args[3]}),
                  (std::array<std::uint32_t, 3>{bits(c.point.x), bits(c.point.y), bits(c.point.z)}))
            << c.row;
        EXPECT_EQ(object.x, c.point.x + kPlaced.x) << c.row;
        EXPECT_EQ(object.y, c.point.y + kPlaced.y) << c.row;
        EXPECT_EQ(object.z, c.point.z + kPlaced.z) << c.row;
        EXPECT_EQ(object.rotation_y, 7.0f) << c.row;
    }
    // The fixed piece selects animation 0 and goes straight to the release wait.
    EXPECT_EQ(object.state, 10);
}

TEST_F(CastTest, TheSidePieceOpensWithTwoSoundsClosesOnRequestAndWaitsForItsRelease) {
    make_parent();
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{278}));
    EXPECT_EQ(work.hit_flash, 0);
    animation_time = 99.0f;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{278, 284}));
    animation_time = 100.0f;
    ended = 1;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(work.hit_flash, 1);
    // Opened, it stays in state 1 on its loop until the parent asks it to close.
    animation_time = 99.0f;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(animations_started().size(), 2u);
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_EQ(object.state, 1);

    enter(2);
    ended = 0;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    EXPECT_EQ(object.state, 2);
    ended = 1;
    // While the enemy layer replays the frame the piece is placed but its state stands.
    g_replay = true;
    object.x = 0.0f;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(object.x, 1000.0f);
    EXPECT_EQ(object.state, 2);
    g_replay = false;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(object.state, 10);
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(destroyed(), 0u);
    // Let go, it keeps its last place and is destroyed.
    work.parent = -1;
    tick(fn34::velm_s34_k420_update);
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(object.x, 1000.0f);
}

TEST_F(CastTest, TheTetheredEffectPlaysItsVariantOnceAndTakesItsVariantsPlace) {
    struct Case {
        std::int16_t variant;
        float x, y, z;
    };
    // Created at (1, 2, 3); the parent at (100, 200, 300).
    const Case cases[] = {{0, 1.0f, 2.0f, 3.0f},       {1, 1.0f, 2.0f, 3.0f},       {2, 1.0f, -130.0f, 3.0f},
                          {3, 100.0f, 200.0f, 300.0f}, {4, 100.0f, 200.0f, 300.0f}, {5, 1.0f, 2.0f, 3.0f}};
    const velm_object_record parent{mem, make_parent()};
    parent.rotation_y = 33.0f;
    for (const Case& c : cases) {
        object.x = 1.0f;
        object.y = 2.0f;
        object.z = 3.0f;
        object.rotation_y = 0.0f;
        object.state = 1;
        work.first_call = 0;
        work.counter[8] = c.variant;
        ended = 0;
        tick(fn34::velm_s34_k415_update);
        EXPECT_EQ(animations_started().back(), static_cast<std::uint32_t>(c.variant));
        EXPECT_EQ(object.x, c.x) << c.variant;
        EXPECT_EQ(object.y, c.y) << c.variant;
        EXPECT_EQ(object.z, c.z) << c.variant;
        EXPECT_EQ(object.rotation_y, 33.0f) << c.variant;
        EXPECT_EQ(object.state, 1);
        ended = 1;
        tick(fn34::velm_s34_k415_update);
        EXPECT_EQ(object.state, 10) << c.variant;
    }
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), std::size(cases));
    // In the release wait it no longer follows; let go, it is destroyed.
    parent.rotation_y = 90.0f;
    tick(fn34::velm_s34_k415_update);
    EXPECT_EQ(object.rotation_y, 33.0f);
    work.parent = -1;
    tick(fn34::velm_s34_k415_update);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(CastTest, TheGlowSitsOnItsSourceFadesInAndShrinksAwayOnRequest) {
    set_double(game::section34::kGlowGrowth, 0.3);
    set_double(game::section34::kGlowShrink, 0.3);
    const velm_object_record parent{mem, make_parent()};
    parent.rotation_x = 11.0f;
    parent.rotation_z = 13.0f;
    // Variant 1 without a child 0 sits on the parent itself; with one, on that child.
    work.counter[8] = 1;
    tick(fn34::velm_s34_k425_update);
    EXPECT_EQ(object.x, 100.0f);
    EXPECT_EQ(object.rotation_x, 11.0f);
    const velm_object_record child0{mem, make_child(parent, 0)};
    child0.x = 7.0f;
    child0.y = 8.0f;
    child0.z = 9.0f;
    child0.rotation_z = 17.0f;
    for (int i = 0; i < 4; ++i) {
        tick(fn34::velm_s34_k425_update);
    }
    EXPECT_EQ(object.x, 7.0f);
    EXPECT_EQ(object.z, 9.0f);
    EXPECT_EQ(object.rotation_z, 17.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], game::section34::kGlowScript);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1}));
    // Four steps of 0.3 from nothing; the last passes full size and the growth stops there.
    const std::vector<std::uint32_t> fade_in{0x3E99999A, 0x3F19999A, 0x3F666667, 0x3F99999A};
    EXPECT_EQ(values_at(site34::kGlowGrowthSite), fade_in);
    tick(fn34::velm_s34_k425_update);
    EXPECT_EQ(values_at(site34::kGlowGrowthSite).size(), 4u);
    EXPECT_EQ(scales_set().size(), 6u);

    // The parent asks it to fade out: it shrinks from the work scale until the step reaches it.
    work.value_float[4] = 1.0f;
    enter(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(object.state, 2);
        tick(fn34::velm_s34_k425_update);
    }
    const std::vector<std::uint32_t> fade_out{0x3F333333, 0x3ECCCCCC, 0x3DCCCCCA};
    EXPECT_EQ(values_at(site34::kGlowShrinkSite), fade_out);
    const std::vector<std::uint32_t> scales = scales_set();
    EXPECT_EQ(std::vector<std::uint32_t>(scales.end() - 3, scales.end()), fade_out);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
    // It follows its source in the release wait too.
    child0.x = 70.0f;
    tick(fn34::velm_s34_k425_update);
    EXPECT_EQ(object.x, 70.0f);
    EXPECT_EQ(destroyed(), 0u);
}

// The fade-out's end compares the double step with the shrunk float widened: from 0.2 by 0.1 the
// first step leaves 0.1f (0x3DCCCCCD), which lies above the double 0.1, so the glow shrinks once
// more (to 0x30CCCCCD) before it ends; a compare in single precision would end it a frame early.
TEST_F(CastTest, AGlowShrunkToTheStepsFloatShrinksOnceMore) {
    set_double(game::section34::kGlowShrink, 0.1);
    make_parent();
    work.counter[8] = 1;
    tick(fn34::velm_s34_k425_update);
    work.value_float[4] = 0.2f;
    enter(2);
    tick(fn34::velm_s34_k425_update);
    EXPECT_EQ(object.state, 2);
    tick(fn34::velm_s34_k425_update);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(values_at(site34::kGlowShrinkSite), (std::vector<std::uint32_t>{0x3DCCCCCD, 0x30CCCCCD}));
}

TEST_F(CastTest, AGlowOfVariantTwoSitsBelowItsParentAndNeverFadesIn) {
    make_parent();
    work.counter[8] = 2;
    for (int i = 0; i < 3; ++i) {
        tick(fn34::velm_s34_k425_update);
    }
    EXPECT_EQ(object.y, -130.0f);
    EXPECT_EQ(work.value_float[4], 1.0f);
    EXPECT_TRUE(scales_set().empty());
    EXPECT_TRUE(values_at(site34::kGlowGrowthSite).empty());
}

TEST_F(CastTest, TheSeekerShotTurnsOnItsTenthToFortiethFramesAndBurstsWhenBlocked) {
    object.rotation_y = 20.0f;
    turned = 25.0f;
    for (int frame = 1; frame <= 50; ++frame) {
        tick(fn34::velm_s34_k422_update);
        // Before its 10th frame it flies along its creator's yaw.
        if (frame == 9) {
            EXPECT_EQ(work.heading, 20.0f);
        }
    }
    EXPECT_EQ(values_at(site34::kSeekerHeadingSite).size(), 31u);
    EXPECT_EQ(values_at(site34::kSeekerYawSite).size(), 31u);
    EXPECT_EQ(calls_to(fn3::velm_object_turn_toward_player).size(), 31u);
    EXPECT_EQ(work.heading, 25.0f);
    EXPECT_EQ(object.rotation_y, 25.0f);
    EXPECT_EQ(work.pitch, 0.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{236}));
    EXPECT_EQ(sound_parameters(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], game::section34::kSeekerScript);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).size(), 50u);
    blocked = 1;
    tick(fn34::velm_s34_k422_update);
    EXPECT_EQ(object.state, 10);
    tick(fn34::velm_s34_k422_update);
    const auto effects = calls_to(fn3::velm_effect_spawn);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].args[3], bits(2.0f));
    EXPECT_EQ(effect_sounds, (std::vector<std::uint32_t>{210}));
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(CastTest, TheStraightShotFliesAt40UntilItIsDownAtHeightZero) {
    object.rotation_y = 30.0f;
    object.rotation_x = 300.0f;
    object.y = 50.0f;
    tick(fn34::velm_s34_k424_update);
    EXPECT_EQ(work.speed, 40.0f);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(work.pitch, 300.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{241}));
    EXPECT_EQ(object.state, 1);
    work.velocity_x = 5.0f;
    work.velocity_y = -6.0f;
    object.y = 0.0f;
    tick(fn34::velm_s34_k424_update);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(ended_with_drop(), 0u);
    tick(fn34::velm_s34_k424_update);
    EXPECT_EQ(ended_with_drop(), 1u);
}

TEST_F(CastTest, TheGroundRunnerRunsAt20OnTheOtherDrawPathUntilBlocked) {
    object.rotation_y = 45.0f;
    tick(fn34::velm_s34_k419_update);
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(work.heading, 45.0f);
    ASSERT_EQ(calls_to(fn3::velm_object_set_draw_variant).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_set_draw_variant)[0].args[1], 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading).size(), 1u);
    const auto probe = calls_to(fn3::velm_s3_demo_801E7B78);
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0].args[1], 3u);
    EXPECT_EQ(probe[0].args[2], bits(20.0f));
    blocked = 1;
    tick(fn34::velm_s34_k419_update);
    EXPECT_EQ(object.state, 10);
    tick(fn34::velm_s34_k419_update);
    EXPECT_EQ(ended_with_drop(), 1u);
}

TEST_F(CastTest, TheShotsEndOnlyOnContactsThatTakeTheLastHitPointOrCollect) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
    };
    const Case cases[] = {{0, 10}, {1, 1}, {2, 1}, {3, 10}};
    // The seeker's and the runner's message routine, then the straight shot's, which also clears
    // the first-frame flag.
    for (const std::uint32_t message : {0x80221114u, 0x802209E4u, 0x802220E8u}) {
        for (const Case& c : cases) {
            object.state = 1;
            work.first_call = 1;
            work.hit_flash = 5;
            touch(message, c.code);
            EXPECT_EQ(object.state, c.state) << std::hex << message << " code " << c.code;
            EXPECT_EQ(work.hit_flash, c.state == 10 ? 0 : 5);
            EXPECT_EQ(work.first_call, message == 0x802220E8u && c.state == 10 ? 0 : 1);
        }
    }
}

TEST_F(CastTest, APuffShrinksAsItGrowsAndEndsWhenItsStepReachesThePartScale) {
    set_double(game::section34::kPuffShrink, 0.3);
    set_double(game::section34::kPuffGrowth, 0.3);
    object.scale_x = 1.0f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(destroyed(), 0u);
        tick(fn34::velm_s34_k416_update);
    }
    EXPECT_EQ(destroyed(), 1u);
    const std::vector<std::uint32_t> parts{0x3F333333, 0x3ECCCCCC, 0x3DCCCCCA};
    EXPECT_EQ(values_at(site34::kPuffPartScaleSite), parts);
    EXPECT_EQ(scales_set(), parts);
    const std::vector<std::uint32_t> sizes{0x3FA66666, 0x3FCCCCCC, 0x3FF33332};
    EXPECT_EQ(values_at(site34::kPuffScaleXSite), sizes);
    EXPECT_EQ(values_at(site34::kPuffScaleZSite), sizes);
    EXPECT_EQ(values_at(site34::kPuffScaleYSite), sizes);
    EXPECT_EQ(bits(object.scale_y), 0x3FF33332u);
    EXPECT_EQ(bits(object.scale_z), 0x3FF33332u);
    // The stores of a frame in the order x, z, y.
    const std::vector<std::uint32_t> first_frame(stage_overlay_test::g_world_equation_sites.begin(),
                                                 stage_overlay_test::g_world_equation_sites.begin() + 4);
    EXPECT_EQ(first_frame, (std::vector<std::uint32_t>{site34::kPuffPartScaleSite, site34::kPuffScaleXSite,
                                                       site34::kPuffScaleZSite, site34::kPuffScaleYSite}));
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 3u);
}

TEST_F(CastTest, DebrisTipsFrom270To350By5AndBurstsWhereItLands) {
    tick(fn34::velm_s34_k418_update);
    const auto motion = calls_to(fn3::velm_object_set_vertical_motion);
    ASSERT_EQ(motion.size(), 1u);
    EXPECT_EQ(motion[0].args[1], bits(0.0f));
    EXPECT_EQ(motion[0].args[2], bits(2.0f));
    EXPECT_EQ(object.rotation_x, 275.0f);
    for (int i = 0; i < 20; ++i) {
        tick(fn34::velm_s34_k418_update);
    }
    EXPECT_EQ(object.rotation_x, 350.0f);
    const std::vector<std::uint32_t> tips = values_at(site34::kDebrisTipSite);
    ASSERT_EQ(tips.size(), 16u);
    EXPECT_EQ(tips.front(), bits(275.0f));
    EXPECT_EQ(tips.back(), bits(350.0f));
    EXPECT_EQ(object.state, 1);
    landed = 1;
    tick(fn34::velm_s34_k418_update);
    EXPECT_EQ(object.state, 10);
    tick(fn34::velm_s34_k418_update);
    const auto effects = calls_to(fn3::velm_effect_spawn_b);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].args[3], bits(1.5f));
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(CastTest, ABurstShrinksFromItsFrameAndTheFinalOneTakesALivingPartyToArea370) {
    set_double(game::section34::kBurstShrink, 0.05);
    struct Case {
        std::int16_t variant;
        float first_shrinking_frame;
        std::uint32_t party_alive;
        std::vector<std::uint32_t> sounds;
        std::size_t area_requests;
    };
    const Case cases[] = {{1, 48.0f, 1, {234}, 0}, {0, 576.0f, 1, {}, 1}, {0, 576.0f, 0, {}, 0}};
    for (const Case& c : cases) {
        const std::size_t animations_before = animations_started().size();
        const std::size_t sounds_before = sounds().size();
        const std::size_t scales_before = scales_set().size();
        const std::size_t requests_before = calls_to(fn3::velm_world_request_area_number).size();
        const std::size_t destroyed_before = destroyed();
        g_twin_site_values.clear();
        work.first_call = 0;
        work.counter[8] = c.variant;
        work.hit_flash = 9;
        alive = c.party_alive;
        ended = 0;
        animation_time = c.first_shrinking_frame - 1.0f;
        tick(fn34::velm_s34_k427_update);
        EXPECT_EQ(animations_started().back(), static_cast<std::uint32_t>(c.variant));
        EXPECT_EQ(animations_started().size(), animations_before + 1);
        const std::vector<std::uint32_t> heard = sounds();
        EXPECT_EQ(std::vector<std::uint32_t>(heard.begin() + static_cast<std::ptrdiff_t>(sounds_before), heard.end()),
                  c.sounds);
        EXPECT_EQ(work.hit_flash, c.variant == 0 ? 0 : 9);
        EXPECT_EQ(scales_set().size(), scales_before);
        animation_time = c.first_shrinking_frame;
        tick(fn34::velm_s34_k427_update);
        tick(fn34::velm_s34_k427_update);
        const std::vector<std::uint32_t> shrunk{0x3F0CCCCD, 0x3F000000};
        const std::vector<std::uint32_t> scales = scales_set();
        EXPECT_EQ(std::vector<std::uint32_t>(scales.begin() + static_cast<std::ptrdiff_t>(scales_before), scales.end()),
                  shrunk);
        EXPECT_EQ(values_at(site34::kBurstScaleSite), shrunk);
        ended = 1;
        tick(fn34::velm_s34_k427_update);
        EXPECT_EQ(destroyed(), destroyed_before + 1);
        const auto requests = calls_to(fn3::velm_world_request_area_number);
        ASSERT_EQ(requests.size(), requests_before + c.area_requests) << c.variant;
        if (c.area_requests != 0) {
            EXPECT_EQ(requests.back().args[0], 370u);
            EXPECT_EQ(requests.back().args[1], 1u);
        }
    }
    EXPECT_TRUE(calls_to(fn1::velm_event_flag_set).empty());
    EXPECT_TRUE(calls_to(fn3::velm_world_request_area_change).empty());
}

TEST_F(CastTest, ASizedOneShotTakesItsRowTimesTheFactorAsItsScale) {
    set_double(game::section34::kSizedFactor, 0.3);
    struct Case {
        std::int16_t row;
        std::uint32_t scale;
    };
    const Case cases[] = {{0, 0x00000000}, {3, 0x3F666666}, {-2, 0xBF19999A}};
    for (const Case& c : cases) {
        work.first_call = 0;
        work.counter[7] = c.row;
        tick(fn34::velm_s34_k426_update);
        EXPECT_EQ(bits(object.scale_x), c.scale) << c.row;
        EXPECT_EQ(bits(object.scale_y), c.scale) << c.row;
        EXPECT_EQ(bits(object.scale_z), c.scale) << c.row;
    }
    EXPECT_EQ(calls_to(fn3::velm_object_set_draw_variant).size(), 3u);
    EXPECT_EQ(destroyed(), 0u);
    ended = 1;
    tick(fn34::velm_s34_k426_update);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace cast_test
