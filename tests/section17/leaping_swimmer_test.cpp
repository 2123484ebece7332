// Section 17's leaping swimmer, kind 300: its wait below the water, its leap and dive, and the
// effects of a leap, kinds 304 and 303.
#include "game/section17/leaping_swimmer.h"
#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_leaping_swimmer_test {

using namespace game::section17;
using namespace section17_world;

class LeapingSwimmerTest : public Section17Test {
protected:
    LeapingSwimmerTest() {
        make_head_current();
        head_work.value[0] = trail;
        head_work.home_x = 100;
        head_work.home_z = -50;
        ground = 12.5f;
        sine = 0.5f;
        mem.set_f64(kLeapAngleFactor, 0.5);
        stand_in(fn0::velm_cosf, [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 0.25f); });
        // The probe answers by the height it looks at: 450 above for the surface, 350 below for the splash.
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            const float dy = mem.f32(static_cast<std::uint32_t>(c->r[29]) + 16);
            probes.push_back(dy);
            mem.set_f32(static_cast<std::uint32_t>(c->r[5]), ground);
            c->r[2] = dy == 450.0f ? surface_hit : dy == -350.0f ? splash_hit : 0;
        });
        created = made.address();
    }
    void tick() { call().call_at(fn::velm_s17_8023E220); }
    std::vector<std::uint32_t> lists_made() const { return recent_args(fn3::velm_object_create_group, 0); }

    std::vector<float> probes;
    std::uint32_t surface_hit = 0;
    std::uint32_t splash_hit = 0;
};

// Waiting, the head stands at its home 450 below the probe height with no speed, until the player
// comes within 700 on the flat.
TEST_F(LeapingSwimmerTest, ItWaitsAtHomeBelowTheSurfaceUntilThePlayerComesNear) {
    head.state = 1;
    head_work.first_call = 0;
    head_work.speed = 8.0f;
    head.x = 1.0f;
    head.z = 2.0f;
    tick();
    EXPECT_EQ(bits(head.x), bits(100.0f));
    EXPECT_EQ(bits(head.z), bits(-50.0f));
    EXPECT_EQ(bits(head.y), bits(-437.5f));
    EXPECT_EQ(bits(head_work.speed), bits(0.0f));
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading_pitch).size(), 1u);
    EXPECT_EQ(head.state, 1);
    player_flat_distance = 699.0f;
    tick();
    EXPECT_EQ(head.state, 2);
    EXPECT_EQ(head_work.first_call, 0);
}

// With a scripted random source: the heading, the circle's radius 400-700, the turn back toward
// home, the wait 20-40 and the rise 5 or 10 calls. The warning effect and sound 236 come exactly 10
// calls before the leap, which shows the body, makes a splash that splashes again and starts the
// rise at speed 50.
TEST_F(LeapingSwimmerTest, TheLeapIsSetUpFromTheRandomSourceAndWarnedTenCallsAhead) {
    struct Case {
        std::vector<std::int32_t> randoms;
        float radius;
        float heading;
        std::int16_t wait;
        std::int16_t rise;
    };
    // x = 100 + radius 0.5, z = -50 + radius 0.25; heading = r + (r' + 180) wrapped.
    const Case cases[] = {{{90, 0, -12, 0, 1}, 400.0f, 258.0f, 20, 5},
                          {{200, 3, 0, 2, 0}, 700.0f, 20.0f, 40, 10},
                          {{0, 1, -29, 1, 2}, 500.0f, 151.0f, 30, 5},
                          {{359, 2, -1, 2, 3}, 600.0f, 178.0f, 40, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        head.state = 2;
        head_work.first_call = 0;
        randoms = {c.randoms.begin(), c.randoms.end()};
        random_limits.clear();
        sine_arguments.clear();
        made_work.counter[8] = 0;
        forget_calls();
        tick();
        EXPECT_EQ(random_limits, (std::vector<std::int32_t>{360, 4, -30, 3, 4}));
        ASSERT_EQ(sine_arguments.size(), 1u);
        EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>(c.randoms[0]) * 0.5f));
        EXPECT_EQ(bits(head_work.value_float[4]), bits(c.radius));
        EXPECT_EQ(bits(head_work.value_float[5]), bits(c.radius * 0.5f));
        EXPECT_EQ(bits(head_work.value_float[6]), bits(c.radius * 0.25f));
        EXPECT_EQ(bits(head.x), bits(100.0f + c.radius * 0.5f));
        EXPECT_EQ(bits(head.z), bits(-50.0f + c.radius * 0.25f));
        EXPECT_EQ(bits(head_work.heading), bits(c.heading));
        EXPECT_EQ(bits(head.rotation_y), bits(c.heading));
        EXPECT_EQ(head_work.counter[2], c.wait);
        EXPECT_EQ(head_work.counter[5], c.rise);
        EXPECT_EQ(bits(head_work.pitch), bits(270.0f));
        EXPECT_EQ(bits(head.y), bits(12.5f - 200.0f));
        int warned = 0;
        int leapt = 0;
        for (int n = 1; n <= 45 && leapt == 0; ++n) {
            if (n > 1) {
                tick();
            }
            const std::vector<std::uint32_t> made_now = lists_made();
            if (!made_now.empty() && made_now.back() == kLeapWarningList && warned == 0) {
                warned = n;
                EXPECT_EQ(recent_args(fn0::velm_object_play_sound, 2), std::vector<std::uint32_t>{236});
                EXPECT_EQ(recent_args(fn0::velm_object_play_sound, 1), std::vector<std::uint32_t>{0});
            }
            if (!made_now.empty() && made_now.back() == kSplashList) {
                leapt = n;
            }
        }
        EXPECT_EQ(warned, c.wait - 10);
        EXPECT_EQ(leapt, c.wait);
        EXPECT_EQ(lists_made(), (std::vector<std::uint32_t>{kLeapWarningList, kSplashList}));
        EXPECT_EQ(group_headings.back(), bits(0.0f));
        EXPECT_EQ(made_work.counter[8], 1) << "the leap's splash splashes again";
        EXPECT_EQ(bits(head_work.speed), bits(50.0f));
        EXPECT_EQ(head_work.counter[0], 1);
        EXPECT_EQ(recent_args(fn0::velm_object_part_set_hidden, 2), std::vector<std::uint32_t>(8, 0));
    }
}

// The rise lasts 5 calls and the pitch then turns 7 degrees a call (270 ... 357, 4, ... 92: 26
// calls), or 10 calls and 15 degrees (270 ... 345, 0, ... 90: 12 calls); only then do the probes
// begin. The record takes the work pitch at its site on every call.
TEST_F(LeapingSwimmerTest, TheRiseThenThePitchTurnsOverUntilItDives) {
    struct Case {
        std::int16_t rise;
        int turning_calls;
        float last;
    };
    const Case cases[] = {{5, 26, 92.0f}, {10, 12, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rise);
        head.state = 2;
        head_work.first_call = 1;
        head_work.counter[0] = 1;
        head_work.counter[1] = 0;
        head_work.counter[5] = c.rise;
        head_work.pitch = 270.0f;
        probes.clear();
        for (int n = 0; n < c.rise; ++n) {
            tick();
            EXPECT_EQ(bits(head_work.pitch), bits(270.0f));
        }
        EXPECT_EQ(head_work.counter[1], c.rise);
        stage_overlay_test::g_world_equation_sites.clear();
        for (int n = 0; n < c.turning_calls; ++n) {
            tick();
        }
        EXPECT_EQ(bits(head_work.pitch), bits(c.last));
        EXPECT_EQ(bits(head.rotation_x), bits(c.last));
        EXPECT_TRUE(probes.empty());
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites[0], site::kLeapPitchStepSite);
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites[1], site::kLeaperPitchSite);
        tick();
        EXPECT_EQ(probes, (std::vector<float>{450.0f, -350.0f}));
        EXPECT_EQ(bits(head_work.pitch), bits(c.last));
    }
}

// Diving: a splash (once a leap) when the probe 350 below hits, and the dive ends when the probe
// 450 above does: speed 0 and the settling phase.
TEST_F(LeapingSwimmerTest, TheDiveSplashesOnceAndEndsWhenTheProbeAboveHits) {
    head.state = 2;
    head_work.first_call = 1;
    head_work.counter[0] = 1;
    head_work.counter[1] = 5;
    head_work.counter[5] = 5;
    head_work.counter[3] = 0;
    head_work.pitch = 120.0f;
    head_work.speed = 50.0f;
    splash_hit = 1;
    forget_calls();
    tick();
    tick();
    EXPECT_EQ(lists_made(), std::vector<std::uint32_t>{kSplashList});
    EXPECT_EQ(recent_args(fn0::velm_object_play_sound, 2), std::vector<std::uint32_t>{236});
    EXPECT_EQ(head_work.counter[3], 1);
    EXPECT_EQ(head_work.counter[0], 1);
    surface_hit = 1;
    tick();
    EXPECT_EQ(bits(head_work.speed), bits(0.0f));
    EXPECT_EQ(head_work.counter[0], 2);
}

// Settling, the body hides once the tail stands exactly where the head is; the next leap is set
// up while the player stays within 700, else it waits in state 1. Without its tail it never ends.
TEST_F(LeapingSwimmerTest, TheBodyHidesOnceTheTailHasCaughtUp) {
    struct Case {
        float tail_y;
        float player;
        std::int16_t tail_slot;
        bool hidden;
        std::int32_t state;
    };
    const Case cases[] = {{-5.5f, 600.0f, 67, true, 2},
                          {-5.5f, 800.0f, 67, true, 1},
                          {-5.25f, 800.0f, 67, false, 2},
                          {-5.5f, 800.0f, -1, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tail_y << " " << c.player << " " << c.tail_slot);
        make_head_current();
        head_work.child[7] = c.tail_slot;
        head_work.child[3] = -1;
        head.state = 2;
        head_work.first_call = 1;
        head_work.counter[0] = 2;
        head.x = 4.0f;
        head.y = -5.5f;
        head.z = 6.0f;
        segment(7).x = 4.0f;
        segment(7).y = c.tail_y;
        segment(7).z = 6.0f;
        player_flat_distance = c.player;
        forget_calls();
        tick();
        const std::vector<std::uint32_t> hidden = recent_args(fn0::velm_object_part_set_hidden, 0);
        EXPECT_EQ(hidden.size(), c.hidden ? (c.tail_slot == -1 ? 6u : 7u) : 0u);
        EXPECT_EQ(recent_args(fn0::velm_object_part_set_hidden, 2), std::vector<std::uint32_t>(hidden.size(), 1));
        EXPECT_EQ(head_work.first_call, c.hidden ? 0 : 1);
        EXPECT_EQ(head.state, c.state);
    }
}

// Kind 304 plays its sprite 70 below the probe height and goes at the end of its animation; kind
// 303 plays at the probe height, splashes once more at frame 36 when its maker asked for it, and
// goes at its end.
TEST_F(LeapingSwimmerTest, TheEffectsPlayOnceAndTheSplashSplashesAgainAtFrame36) {
    struct Case {
        std::uint32_t behaviour;
        std::uint32_t script;
        float height;
        std::int16_t again;
        float time;
        bool splashes;
    };
    const Case cases[] = {{fn::velm_s17_8023E32C, kWarningScript, 12.5f - 70.0f, 1, 36.0f, false},
                          {fn::velm_s17_8023E438, kSplashScript, 12.5f, 1, 36.0f, true},
                          {fn::velm_s17_8023E438, kSplashScript, 12.5f, 0, 36.0f, false},
                          {fn::velm_s17_8023E438, kSplashScript, 12.5f, 1, 35.0f, false}};
    float time = 0.0f;
    answer_float(fn0::velm_object_part_get_anim_time, time);
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        make_current(segment(2));
        segment(2).state = 1;
        segment_work(2).first_call = 0;
        segment_work(2).counter[8] = c.again;
        segment_work(2).velocity_x = 2.0f;
        time = c.time;
        ended = 0;
        forget_calls();
        call().call_at(c.behaviour);
        EXPECT_EQ(bits(segment(2).y), bits(c.height));
        EXPECT_EQ(bits(segment_work(2).velocity_x), bits(0.0f));
        const auto sprites = recent(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].args[1], 2u);
        EXPECT_EQ(sprites[0].args[2], c.script);
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
        EXPECT_EQ(lists_made(), c.splashes ? std::vector<std::uint32_t>{kSplashList} : std::vector<std::uint32_t>{});
        EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
        ended = 1;
        time = 40.0f;
        call().call_at(c.behaviour);
        EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{segment(2).address()});
    }
}

}  // namespace section17_leaping_swimmer_test
