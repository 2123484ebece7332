// The orbit and floating-dialogue sites through the call-site hook, on an orbiting object of kind
// 71 in the slices of a two-field tick (u = 1/2 and 1).
#include "native/preview/call_site_hook.h"

#include "../native/throws_message.h"
#include "native/preview/orbit_sites.h"
#include "preview_fixture.h"

#include "game/section03/object_orientation.h"
#include "game/section07/addresses.h"

#include <bit>

namespace preview_test {
namespace orbit_sites_test {

constexpr std::uint32_t kOrbitRoutine = 0x801EEFC8;
constexpr std::uint32_t kTiltEntry = 0x801EEFC8;
constexpr std::uint32_t kTiltStep = 0x801EF038;
constexpr std::uint32_t kOrbitAdvance = 0x801EED78;
constexpr std::uint32_t kTurnToPlayer = 0x801EEEF8;
constexpr std::uint32_t kMessageTest = 0x801EEF1C;
constexpr std::uint32_t kMessageTestSection7 = 0x80223E80;
constexpr std::uint32_t kTurnDirection = 0x801EEF50;
constexpr std::uint32_t kTurnDirectionSection9 = 0x8023DEC4;
constexpr std::uint32_t kTurnEnd = 0x801EEFB4;
constexpr std::uint32_t kDialogueEntry = 0x80223FBC;
constexpr std::uint32_t kDialogueStep = 0x8022402C;
constexpr std::uint32_t kDialogueScale = 0x80224B10;
constexpr std::uint32_t kTiltScale = 0x802151F0;
constexpr std::uint32_t kAngleScale = 0x802151E8;
constexpr std::uint64_t kField = 1'000'000'000;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class OrbitSites : public PreviewFixture {
protected:
    OrbitSites() {
        begin(2);
        preview_state().objects_pass = true;
        object_ = make_object(40, 71, kOrbitRoutine, 3);
        work_ = ram.mem().u32(object_ + 0x98);
        ram.mem().set_u32(s3::kCurrentObject, object_);
        ram.mem().set_u32(s3::kCurrentWork, work_);
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }
    static SimulationSlice slice(std::uint64_t offset, std::uint64_t tick = 4) {
        return {kField, kTwoFieldTick, tick, offset};
    }
    float f(int n) { return guest_fpr_s(&ctx, n); }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

// The turn toward the player goes the short way: a turned heading of 350 from 0 is a turn of -10,
// so the heading passes 355 halfway and ends the tick on 350.
TEST_F(OrbitSites, ATurnOf350DegreesIsTakenAsMinusTen) {
    bool hidden = false;
    std::uint32_t step = 0;
    test_support::add_guest_function(s3::fn::velm_object_turn_toward_player, [&](std::uint8_t*, guest_context* c) {
        hidden = velm::native_time::native_time_current_slice() == nullptr;
        step = static_cast<std::uint32_t>(c->r[reg::a1]);
        c->r[reg::a1] = 0x77;
        guest_set_fpr_s(c, 0, 350.0f);
    });
    const float expected[] = {355.0f, 350.0f};
    for (std::uint64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const velm::native_time::ContinuousSimulationScope scope{slice(i * kField)};
        EXPECT_EQ(hook(kTurnToPlayer), 1);
        EXPECT_EQ(bits(f(0)), bits(expected[i]));
        ram.mem().set_f32(work_ + 0x04, i == 0 ? f(0) : 0.0f);  // the game stores the heading
    }
    EXPECT_TRUE(hidden) << "the turn runs on the side with time hidden";
    EXPECT_EQ(step, bits(30.0f));
    EXPECT_EQ(ctx.r[reg::a1], 0x77) << "a1 as the routine left it";
}

// The turn direction is asked once while the object's heading and +0x58 stay as the last slice
// left them; a new heading asks again.
TEST_F(OrbitSites, TheTurnDirectionIsAskedAgainOnlyWhenTheObjectChanged) {
    int asked = 0;
    test_support::add_guest_function(s3::fn::velm_angle_turn_direction,
                                     [&](std::uint8_t*, guest_context* c) { c->r[reg::v0] = ++asked; });
    const auto pass = [&](std::uint64_t offset, std::uint32_t key) {
        const velm::native_time::ContinuousSimulationScope scope{{kField, kThreeFieldTick, 4, offset}};
        EXPECT_EQ(hook(key), 1);
        const std::int64_t answer = ctx.r[reg::v0];
        EXPECT_EQ(hook(kTurnEnd), 0);
        return answer;
    };
    EXPECT_EQ(pass(0, kTurnDirection), 1);
    EXPECT_EQ(pass(kField, kTurnDirectionSection9), 1) << "the section-9 copy reuses the answer";
    ram.mem().set_f32(object_ + 0x10, 45.0f);
    EXPECT_EQ(pass(2 * kField, kTurnDirection), 2);
    EXPECT_EQ(asked, 2);
}

// Before the tick's last slice the world message test sees a message pending, so the once-per-tick
// message waits; at the tick's end the overlays' copy marks the command when none is pending.
TEST_F(OrbitSites, TheMessageTestWaitsForTheTicksEnd) {
    struct Case {
        const char* name;
        std::uint32_t site;
        std::uint64_t offset;
        std::int64_t v0_after;
        bool includes_duration;
    };
    const Case cases[] = {
        {"section 3, mid-tick", kMessageTest, 0, 1, false},
        {"section 3, tick's end", kMessageTest, kField, 0, false},
        {"section 7, mid-tick", kMessageTestSection7, 0, 1, false},
        {"section 7, tick's end", kMessageTestSection7, kField, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview_state().command_includes_duration = false;
        ctx.r[reg::v0] = 0;
        const velm::native_time::ContinuousSimulationScope scope{slice(c.offset)};
        EXPECT_EQ(hook(c.site), 0);
        EXPECT_EQ(ctx.r[reg::v0], c.v0_after);
        EXPECT_EQ(preview_state().command_includes_duration, c.includes_duration);
    }
}

// An object that appeared this tick keeps its start tilt until the tick's last slice; the next
// tick follows the angle channel. f12 = tilt x the game's tilt scale (0.5).
TEST_F(OrbitSites, AnObjectBornMidTickKeepsItsStartTiltUntilTheTicksEnd) {
    ram.mem().set_f64(kTiltScale, 0.5);
    ram.mem().set_s32(object_ + 0x94, 1);
    ram.mem().set_s16(work_ + 0x36, 40);
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        EXPECT_EQ(hook(kTiltEntry), 0);
        EXPECT_EQ(hook(kTiltStep), 1);
        EXPECT_EQ(ctx.f[12].d, 20.0);
    }
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
        EXPECT_EQ(hook(kTiltEntry), 0);
        EXPECT_EQ(hook(kTiltStep), 1);
        EXPECT_EQ(ctx.f[12].d, 20.0) << "still the start tilt in the tick's last slice";
    }
    EXPECT_FALSE(orbit_tables().births[40].fixed_start);
}

// A trader's floating dialogue copies the tilt: its entry and step answer as the world's do, with
// its own tilt counter (+0x42), its own -10 (350) and its overlay's scale, and never the world's.
TEST_F(OrbitSites, AFloatingDialogueTiltsOnItsOverlaysScale) {
    loaded_sections().insert(game::section07::kRomAddress);
    const std::uint32_t trader = make_object(41, 75, kDialogueEntry, 3);
    const std::uint32_t work = ram.mem().u32(trader + 0x98);
    ram.mem().set_u32(s3::kCurrentObject, trader);
    ram.mem().set_u32(s3::kCurrentWork, work);
    ram.mem().set_f64(kTiltScale, 0.5);
    ram.mem().set_f64(kDialogueScale, 0.25);
    ram.mem().set_s16(work + 0x42, 40);
    ram.mem().set_s16(work + 0x36, 80);
    const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
    EXPECT_EQ(hook(kDialogueEntry), 0);
    EXPECT_EQ(hook(kDialogueStep), 1);
    EXPECT_EQ(ctx.f[12].d, 10.0) << "(40 + 10 at the tick's end + 350 - 360) x 0.25";
}

TEST_F(OrbitSites, AnOrbitStepAnswersTheAngleAlongTheTick) {
    ram.mem().set_f64(kAngleScale, 0.25);
    ram.mem().set_s16(work_ + 0x34, 10);
    const velm::native_time::ContinuousSimulationScope scope{slice(0)};
    EXPECT_EQ(hook(kOrbitAdvance), 1);
    EXPECT_EQ(ctx.f[12].d, 2.875) << "(10 + 3 / 2) x 0.25";
    EXPECT_EQ(ctx.f[20].d, 0.25);
    EXPECT_EQ(ctx.f[22].d, 50.0);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::s0]), object_);
}

TEST_F(OrbitSites, ASiteWithoutItsOwnerOrBirthSampleIsAFault) {
    const velm::native_time::ContinuousSimulationScope scope{slice(0)};
    EXPECT_THROW_MESSAGE(hook(kTiltStep), std::logic_error, "Missing orbit birth sample");
    ram.mem().set_u32(s3::object_kind_address(71) + 4, kOrbitRoutine + 4);
    EXPECT_THROW_MESSAGE(hook(kTiltStep), std::logic_error, "Invalid orbit owner");
    EXPECT_THROW_MESSAGE(hook(kDialogueStep), std::logic_error, "Invalid floating dialogue owner");
    preview_state().objects_pass = false;
    EXPECT_EQ(hook(kTiltStep), 0) << "outside the native pass the game's code runs";
}

// At the position steps an orbiting object the entry met in this slice keeps the game's height
// step, and its x and z only while it holds (state 1, no dialogue turn).
TEST_F(OrbitSites, ThePositionStepsAnswerForAnOrbitingObjectMetInTheSlice) {
    struct Case {
        const char* name;
        std::int32_t state;
        std::int32_t x_answer;
    };
    const Case cases[] = {{"holding", 1, 1}, {"orbiting", 3, 0}};
    std::uint64_t tick = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram.mem().set_s32(object_ + 0x94, c.state);
        const velm::native_time::ContinuousSimulationScope scope{slice(0, ++tick)};
        hook(kTiltEntry);
        guest_set_fpr_s(&ctx, 0, 7.0f);
        guest_set_fpr_s(&ctx, 2, 0.5f);
        EXPECT_EQ(hook(0x801E8E10), 1);
        EXPECT_EQ(hook(0x801E8E00), c.x_answer);
        EXPECT_EQ(hook(0x801E8E20), c.x_answer);
        EXPECT_EQ(f(0), 7.0f);
        EXPECT_EQ(f(2), 0.5f);
    }
    const velm::native_time::ContinuousSimulationScope later{slice(kField, tick)};
    EXPECT_EQ(hook(0x801E8E10), 0) << "not met in this slice";
}

}  // namespace orbit_sites_test
}  // namespace preview_test
