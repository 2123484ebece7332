// The player's continuous motion sites through the call-site hook: gravity, translation, the
// scripted turns and the update's exits, in the slices of the preview's player pass.
#include "native/preview/call_site_hook.h"

#include "../native/throws_message.h"
#include "native/preview/player_motion_sites.h"
#include "preview_fixture.h"

#include "game/section03/player_mode_states.h"
#include "game/section03/player_motion.h"

#include <bit>
#include <cmath>
#include <limits>

namespace preview_test {
namespace player_motion_sites_test {

constexpr std::uint32_t kGravity = 0x801C0FA8;
constexpr std::uint32_t kTranslateX = 0x801BFA24;
constexpr std::uint32_t kTranslationSync = 0x801BFE18;
constexpr std::uint32_t kStateTurn = 0x801C7D04;
constexpr std::uint32_t kFaceContactTurn = 0x801C8550;
constexpr std::uint64_t kField = 1'000'000'000;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class PlayerMotionSites : public PreviewFixture {
protected:
    PlayerMotionSites() {
        begin();
        register_model(kPlayerModel, 7);
        preview_state().player_pass = true;
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }
    std::int32_t in_slice(std::uint32_t key, std::uint64_t offset, std::uint64_t tick_length = kThreeFieldTick) {
        const velm::native_time::ContinuousSimulationScope scope{{kField, tick_length, 3, offset}};
        return hook(key);
    }
    float f(int n) { return guest_fpr_s(&ctx, n); }
};

// The slices of a tick run the speed along the game's step S - g down to -55, and the tick's last
// slice lands on it; each slice's f0 is what the game stored after the slice before.
TEST_F(PlayerMotionSites, GravityRunsTheSpeedAlongTheTicksStepToItsTerminalSpeed) {
    struct Case {
        const char* name;
        float start;
        float gravity;
        float speeds[3];  // by a script: max(S - g u1, -55) in double, rounded; the last is S - g
    };
    const Case cases[] = {
        {"falling", 10.0f, 3.0f, {9.0f, 8.0f, 7.0f}},
        {"at the terminal speed", -55.0f, 2.0f, {-55.0f, -55.0f, -55.0f}},
        {"reaching it within the tick", -54.0f, 2.0f, {-54.66666793823242f, -55.0f, -55.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.r[reg::v0] = guest_sext32(kPlayerWork);
        guest_set_fpr_s(&ctx, 0, c.start);
        for (std::uint64_t i = 0; i < 3; ++i) {
            guest_set_fpr_s(&ctx, 2, c.gravity);
            EXPECT_EQ(in_slice(kGravity, i * kField), 1);
            EXPECT_EQ(bits(f(0)), bits(c.speeds[i])) << "slice " << i;
        }
        player_motion_records() = {};
    }
}

TEST_F(PlayerMotionSites, GravityIsThePlayersAndFinite) {
    ctx.r[reg::v0] = guest_sext32(kPlayerWork + 0x100);
    guest_set_fpr_s(&ctx, 0, 10.0f);
    guest_set_fpr_s(&ctx, 2, 3.0f);
    EXPECT_EQ(in_slice(kGravity, 0), 0) << "another work block's gravity";
    EXPECT_EQ(f(0), 10.0f);
    ctx.r[reg::v0] = guest_sext32(kPlayerWork);
    guest_set_fpr_s(&ctx, 2, std::numeric_limits<float>::infinity());
    EXPECT_THROW_MESSAGE(in_slice(kGravity, 0), std::invalid_argument, "Nonfinite player gravity");
    preview_state().player_pass = false;
    EXPECT_EQ(in_slice(kGravity, 0), 0) << "outside the player pass the game steps";
}

// The slices' increments summed in double land on the float of that sum: 100 + 3 x 0.1f gives
// 100.30000305175781, where adding in float would give 100.29999542236328.
TEST_F(PlayerMotionSites, TranslationLandsOnTheDoubleSumOfTheIncrements) {
    float x = 100.0f;
    for (std::uint64_t i = 0; i < 3; ++i) {
        guest_set_fpr_s(&ctx, 26, x);
        guest_set_fpr_s(&ctx, 4, 0.1f);
        EXPECT_EQ(in_slice(kTranslateX, i * kField), 0);
        x += f(4);
        ram.mem().set_f32(pool_record(1) + 0x9C, x);
        {
            const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, 3, i * kField}};
            EXPECT_EQ(hook(kTranslationSync), 0);
        }
    }
    EXPECT_EQ(bits(x), bits(100.30000305175781f));
}

// A move that put the player elsewhere, with its velocity changed, starts the next slice afresh.
TEST_F(PlayerMotionSites, ATranslationTheMoveOverrodeStartsAfresh) {
    guest_set_fpr_s(&ctx, 26, 100.0f);
    guest_set_fpr_s(&ctx, 4, 0.1f);
    in_slice(kTranslateX, 0);
    ram.mem().set_f32(pool_record(1) + 0x9C, 50.0f);  // a wall stopped the player
    ram.mem().set_f32(kPlayerWork + 0x10, 1.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, 3, 0}};
        hook(kTranslationSync);
    }
    guest_set_fpr_s(&ctx, 26, 50.0f);
    guest_set_fpr_s(&ctx, 4, 0.25f);
    in_slice(kTranslateX, kField);
    EXPECT_EQ(f(4), 0.25f) << "from 50, not from the sum that started at 100";
    guest_set_fpr_s(&ctx, 26, std::numeric_limits<float>::quiet_NaN());
    EXPECT_THROW_MESSAGE(in_slice(kTranslateX, 2 * kField), std::invalid_argument, "Nonfinite player translation");
}

// A turn of 20 a tick from 350 passes through 0 halfway and ends on the game's 10; f12, f2 and f14
// hold what the game's wrap step would have been given.
TEST_F(PlayerMotionSites, AScriptedTurnRunsAlongTheTickAndWrapsOnce) {
    guest_set_fpr_s(&ctx, 12, 350.0f);
    ctx.r[reg::v1] = 20;
    EXPECT_EQ(in_slice(kFaceContactTurn, 0, kTwoFieldTick), 1);
    EXPECT_EQ(bits(f(0)), bits(0.0f));
    EXPECT_EQ(bits(f(12)), bits(0.0f));
    EXPECT_EQ(f(2), 360.0f);
    EXPECT_EQ(f(14), 20.0f);
    EXPECT_EQ(in_slice(kFaceContactTurn, kField, kTwoFieldTick), 1);
    EXPECT_EQ(bits(f(0)), bits(10.0f));

    // The states' turns go by 30 from the player's own angle: 350 reaches 20 at the tick's end.
    ram.mem().set_f32(pool_record(1) + 0x10, 350.0f);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(in_slice(kStateTurn, i * kField), 1);
        ram.mem().set_f32(pool_record(1) + 0x10, f(0));
    }
    EXPECT_EQ(bits(f(0)), bits(20.0f));
}

TEST_F(PlayerMotionSites, ATurnFasterThanThirtyOrFromNoAngleIsRefused) {
    guest_set_fpr_s(&ctx, 12, 350.0f);
    ctx.r[reg::v1] = 31;
    EXPECT_THROW_MESSAGE(in_slice(kFaceContactTurn, 0), std::invalid_argument, "Invalid scripted turn command");
    ctx.r[reg::v1] = guest_sext32(static_cast<std::uint32_t>(-30));
    EXPECT_EQ(in_slice(kFaceContactTurn, 0), 1) << "-30 is within the rate";
    guest_set_fpr_s(&ctx, 12, std::numeric_limits<float>::infinity());
    EXPECT_THROW_MESSAGE(in_slice(kFaceContactTurn, kField), std::invalid_argument, "Invalid scripted turn command");
}

// The speed the update left in a slice is the one the next slice's speed latch compares.
TEST_F(PlayerMotionSites, TheUpdatesEndRefreshesTheSpeedLatch) {
    ram.mem().set_f32(kPlayerWork + 0x00, 5.0f);
    EXPECT_EQ(in_slice(0x801C8574, 0), 0) << "the tick's first pass records";
    ram.mem().set_f32(kPlayerWork + 0x00, 7.0f);  // the update moved the speed on
    EXPECT_EQ(in_slice(0x801C9048, 0), 0);
    EXPECT_EQ(in_slice(0x801C8574, kField), 1) << "the speed the update left is the latch's";
}

// A command publication of this preview inside a running slice lets the update go on; one of an
// older preview, or one met outside a slice, ends it at each exit.
TEST_F(PlayerMotionSites, TheExitsEndTheUpdateOnAStaleCommandPublication) {
    struct Case {
        const char* name;
        bool published;
        bool current;
        bool slice;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"nothing published", false, true, true, 0},
        {"this preview's, in a slice", true, true, true, 0},
        {"an older preview's", true, false, true, 1},
        {"this preview's, outside a slice", true, true, false, 1},
    };
    preview_state().player_pass = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayPreviewState& state = preview_state();
        state.publication.reset();
        if (c.published) {
            state.publication = c.current ? state.generation : state.generation - 1;
        }
        for (const std::uint32_t site : {0x801C8F10u, 0x801C8F34u, 0x801C9048u}) {
            if (c.slice) {
                EXPECT_EQ(in_slice(site, 0), c.answer);
            } else {
                EXPECT_EQ(hook(site), c.answer);
            }
        }
    }
}

// The vertical drive steps towards the target by the step and the surface's bias once per tick,
// within the character's top speed and -30; u = 1/2, then 1, in a two-field tick.
TEST_F(PlayerMotionSites, TheDriveRunsTheSpeedAlongTheTicksStepWithinItsBounds) {
    struct Case {
        const char* name;
        float start, target, step;
        std::int16_t top;
        float halfway, end;
    };
    const Case cases[] = {
        {"free", 2.0f, 10.0f, 3.0f, 20, 3.75f, 5.5f},           // 2 + 3 + 0.5
        {"capped", 2.0f, 10.0f, 3.0f, 4, 3.0f, 4.0f},           // 5.5 above the top speed 4
        {"floored", -29.0f, -50.0f, 3.0f, 20, -29.5f, -30.0f},  // -29 - 3 + 0.5 below -30
    };
    ram.mem().set_f32(kParams + 0x24, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram.mem().set_s16(kCharacterRecord + 0x08, c.top);
        guest_set_fpr_s(&ctx, 0, c.start);
        const float expected[] = {c.halfway, c.end};
        for (std::uint64_t i = 0; i < 2; ++i) {
            guest_set_fpr_s(&ctx, 2, c.step);
            guest_set_fpr_s(&ctx, 4, c.target);
            EXPECT_EQ(in_slice(0x801C1754, i * kField, kTwoFieldTick), 1);
            EXPECT_EQ(bits(f(0)), bits(expected[i])) << "slice " << i;
        }
        player_motion_records() = {};
    }
}

// Under gravity the height follows the speed's curve from where it was first answered, so the
// tick's last slice lands on the game's y + (S - g): 100 + 6 from S = 10, g = 4.
TEST_F(PlayerMotionSites, TheHeightFollowsTheGravityCurveAndLandsOnTheGamesStep) {
    ctx.r[reg::v0] = guest_sext32(kPlayerWork);
    guest_set_fpr_s(&ctx, 0, 10.0f);
    float height = 100.0f;
    const float expected[] = {103.5f, 106.0f};  // 10 u - 4 (u^2 + u) / 2 at u = 1/2 and 1
    for (std::uint64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const velm::native_time::ContinuousSimulationScope scope{{kField, kTwoFieldTick, 3, i * kField}};
        guest_set_fpr_s(&ctx, 2, 4.0f);
        ASSERT_EQ(hook(kGravity), 1);
        ram.mem().set_f32(kPlayerWork + 0x14, f(0));
        const float speed = f(0);
        guest_set_fpr_s(&ctx, 24, height);
        EXPECT_EQ(hook(0x801BF8A8), 0);
        EXPECT_EQ(bits(f(24)), bits(expected[i]));
        EXPECT_EQ(f(0), 0.0f);
        height = f(24) + f(0);
        guest_set_fpr_s(&ctx, 0, speed);
    }
}

TEST_F(PlayerMotionSites, HoveringTheHeightRisesAtTheTickStartSpeed) {
    ram.mem().set_s32(pool_record(1) + 0x94, 49);  // hovering in place
    ram.mem().set_u8(kParams + 0x2C, 1);
    ram.mem().set_f32(kPlayerWork + 0x14, 4.0f);
    float height = 50.0f;
    for (const float expected : {52.0f, 54.0f}) {
        guest_set_fpr_s(&ctx, 24, height);
        EXPECT_EQ(in_slice(0x801BF8A8, height == 50.0f ? 0 : kField, kTwoFieldTick), 0);
        EXPECT_EQ(bits(f(24)), bits(expected));
        height = f(24);
    }
    guest_set_fpr_s(&ctx, 24, std::numeric_limits<float>::infinity());
    EXPECT_THROW_MESSAGE(in_slice(0x801BF8A8, 0), std::invalid_argument, "Nonfinite hover height");
}

TEST_F(PlayerMotionSites, WithoutTheSlicesGravityTheHeightIsTheGames) {
    guest_set_fpr_s(&ctx, 24, 100.0f);
    guest_set_fpr_s(&ctx, 0, 1.5f);
    EXPECT_EQ(in_slice(0x801BF8A8, 0), 0);
    EXPECT_EQ(f(24), 100.0f);
    EXPECT_EQ(f(0), 1.5f);
}

// Rising in state 8, a box above the head counts as ground under the feet only once the slice's
// rise reaches it: 0.5 x 6 - (0.25 + 0.5) x 4 / 2 = 1.5 over half a tick from a height of 100.
TEST_F(PlayerMotionSites, RisingTheHeadMeetsABoxOnlyWhereTheSlicesRiseReachesIt) {
    struct Case {
        const char* name;
        float box_height;
        std::int32_t owner;
        float speed;
        bool cleared;
    };
    const Case cases[] = {
        {"reached", 101.0f, 35, 6.0f, true},
        {"above the slice's rise", 102.0f, 35, 6.0f, false},
        {"the room's mesh", 101.0f, -1, 6.0f, false},
        {"falling", 101.0f, 35, -1.0f, false},
    };
    const GuestMemory mem = ram.mem();
    mem.set_s32(pool_record(1) + 0x94, 8);
    mem.set_u8(kParams + 0x03, 1);
    mem.set_f32(kCharacterRecord + 0x14, 4.0f);
    mem.set_f32(pool_record(1) + 0xA0, 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mem.set_u32(0x8021D68C, 0x3);
        mem.set_f32(0x800DACB8, c.box_height);
        mem.set_s32(0x800DACB8 + 0x18, c.owner);
        mem.set_f32(kPlayerWork + 0x14, c.speed);
        EXPECT_EQ(in_slice(0x801C0D78, 0, kTwoFieldTick), 0);
        EXPECT_EQ(mem.u32(0x8021D68C), c.cleared ? 0x1u : 0x3u);
    }
    mem.set_f32(kPlayerWork + 0x14, 6.0f);
    mem.set_s32(kParams + 0x30, 12);
    EXPECT_EQ(in_slice(0x801C8CE0, 0, kTwoFieldTick), 0);
    EXPECT_EQ(mem.s32(kParams + 0x30), -1) << "the update's support slot is cleared while rising";
}

// The hover step of state 63 runs once on the side from the tick-start player and each slice
// shows its values part of the way: the speed straight, the heading and turn angle the short way
// round (350 to 10 through 0 at u = 1/2), the other three at once; the velocity along the change.
class Hover : public PlayerMotionSites {
protected:
    Hover() {
        const GuestMemory mem = ram.mem();
        mem.set_s32(pool_record(1) + 0x94, 63);
        mem.set_u8(kParams + 0x2C, 1);
        mem.set_u8(kParams + 0x02, 1);
        mem.set_u8(kPartyPair + 1, 1);
        mem.set_s16(kCharacterRecord + 0x0C, 20);
        mem.set_f32(kPlayerWork + 0x00, 10.0f);
        mem.set_f32(kPlayerWork + 0x04, 350.0f);
        mem.set_f32(pool_record(1) + 0x10, 350.0f);
        test_support::add_guest_function(s3::fn::velm_player_set_velocity_from_heading,
                                         [](std::uint8_t* rdram, guest_context*) {
                                             const GuestMemory m{rdram};
                                             m.set_f32(kPlayerWork + 0x10, m.f32(kPlayerWork + 0x00));
                                             m.set_f32(kPlayerWork + 0x18, -m.f32(kPlayerWork + 0x00));
                                         });
        test_support::add_guest_function(
            s3::fn::velm_player_set_vertical_from_pitch,
            [](std::uint8_t* rdram, guest_context*) { GuestMemory{rdram}.set_f32(kPlayerWork + 0x14, 0.5f); });
        test_support::add_guest_function(s3::fn::velm_player_float_motion, [this](std::uint8_t* rdram, guest_context*) {
            hidden = velm::native_time::native_time_current_slice() == nullptr;
            const GuestMemory m{rdram};
            m.set_f32(kPlayerWork + 0x00, 16.0f);
            m.set_f32(kPlayerWork + 0x04, 10.0f);
            m.set_f32(kPlayerWork + 0x0C, 1.0f);
            m.set_f32(pool_record(1) + 0x0C, 2.0f);
            m.set_f32(pool_record(1) + 0x10, 10.0f);
            m.set_f32(pool_record(1) + 0x14, 3.0f);
            m.set_u32(kPlayerWork + 0x08, 0x1234);
        });
    }
    bool hidden = false;
};

TEST_F(Hover, TheHoverStepShowsTheTicksResultPartOfTheWay) {
    const GuestMemory mem = ram.mem();
    struct Seen {
        float speed, heading, vx, vz;
    };
    const Seen seen[] = {{13.0f, 0.0f, 13.0f, -13.0f}, {16.0f, 10.0f, 16.0f, -16.0f}};
    for (std::uint64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const velm::native_time::ContinuousSimulationScope scope{{kField, kTwoFieldTick, 3, i * kField}};
        EXPECT_EQ(hook(0x801C8118), 1);
        EXPECT_EQ(bits(mem.f32(kPlayerWork + 0x00)), bits(seen[i].speed));
        EXPECT_EQ(bits(mem.f32(kPlayerWork + 0x04)), bits(seen[i].heading));
        EXPECT_EQ(bits(mem.f32(pool_record(1) + 0x10)), bits(seen[i].heading));
        EXPECT_EQ(mem.f32(kPlayerWork + 0x0C), 1.0f);
        EXPECT_EQ(mem.f32(pool_record(1) + 0x14), 3.0f);
        EXPECT_EQ(mem.u32(kPlayerWork + 0x08), 0x1234u);
        EXPECT_EQ(mem.f32(kPlayerWork + 0x14), 0.0f) << "the side run's vertical velocity is put back";
        EXPECT_EQ(hook(0x801C0EA8), 0);
        EXPECT_EQ(bits(mem.f32(kPlayerWork + 0x10)), bits(seen[i].vx));
        EXPECT_EQ(bits(mem.f32(kPlayerWork + 0x18)), bits(seen[i].vz));
        EXPECT_EQ(hook(0x801C9048), 0);
    }
    EXPECT_TRUE(hidden);
}

TEST_F(Hover, AHoverModelMustBeRegistered) {
    register_model(kPlayerModel, 0);
    EXPECT_THROW_MESSAGE(in_slice(0x801C8118, 0), std::logic_error, "Unregistered hover model");
}

}  // namespace player_motion_sites_test
}  // namespace preview_test
