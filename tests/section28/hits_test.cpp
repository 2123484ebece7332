// The blasts' hits on the actors, through the hit pass as the update calls it, under the lockstep
// stand-in for the recorder: who is hit, what a hit leaves in the actor, its player record and
// the controller's rumble, bit for bit.
#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section28/blast_hits.h"
#include "game/section28/pending.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace hits_test {

using namespace section28_test;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kBlastWorks = 0x80420000;
constexpr std::uint32_t kRumbleStart = 0x8003CCA4;

class BlastHits : public Section28Test {
protected:
    BlastHits() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        stand_in(fn::velm_s28_mini_801C5720);
        set_computers({1, 1, 1, 1});
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        // Every actor far from every other and from the blasts unless a test moves it.
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            place_actor(p, -3000.0f - 1000.0f * static_cast<float>(p), 2500.0f + 700.0f * static_cast<float>(p));
        }
    }

    static std::uint32_t record(std::uint32_t k) { return s0::objects::kArray + kRecordSize * k; }
    void place_actor(std::uint32_t p, float x, float z) const {
        mem.set_u32(record(p) + 0x94, 1);
        mem.set_f32(record(p) + 0x00, x);
        mem.set_f32(record(p) + 0x08, z);
        work(p).hit_state = 1;
    }
    // A live harmful blast in flying-object record k.
    void place_blast(std::uint32_t k, std::int8_t owner, float x, float z) const {
        const std::uint32_t w = kBlastWorks + 0x100 * k;
        mem.set_u32(record(k) + 0x94, 1);
        mem.set_u32(record(k) + 0x98, w);
        mem.set_f32(record(k) + 0x00, x);
        mem.set_f32(record(k) + 0x08, z);
        s28::velm_s28_object_work blast{mem, w};
        blast.kind = 1;
        blast.hit_state = 1;
        blast.owner = owner;
    }
    // One hit pass; the recorder's stand-in must find nothing and the saved registers survive.
    void pass() {
        test_support::run_as_caller(lockstep, ctx, [&] { call(velm_s28_hit_pass); });
    }
    std::array<std::int16_t, 4> hit_points() const {
        return {work(0).hit_points, work(1).hit_points, work(2).hit_points, work(3).hit_points};
    }
    std::array<std::int16_t, 4> guards() const {
        return {work(0).hit_state, work(1).hit_state, work(2).hit_state, work(3).hit_state};
    }
    std::size_t reported_calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const MinigameHookEvent& e : lockstep.events()) {
            n += e.kind == MinigameHookEvent::call && e.address == callee ? 1 : 0;
        }
        return n;
    }

    test_support::MinigameLockstep lockstep;
};

struct PassCase {
    const char* name;
    std::array<std::int16_t, 4> hit_points_before;
    std::array<std::int16_t, 4> guards_before;
    std::array<float, 4> actor_x;  // every actor at z 400.0
    std::int8_t owner;             // of the one blast, at (1000.0, 400.0)
    std::array<std::int16_t, 4> hit_points_after;
    std::array<std::int16_t, 4> guards_after;
};

constexpr float kFar = -9000.0f;

class HitPass : public BlastHits, public ::testing::WithParamInterface<PassCase> {};

TEST_P(HitPass, TestsTheBlastAgainstTheActorsInPlayerOrder) {
    const PassCase& c = GetParam();
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        place_actor(p, c.actor_x[p] == kFar ? kFar - 500.0f * static_cast<float>(p) : c.actor_x[p], 400.0f);
        work(p).hit_points = c.hit_points_before[p];
        work(p).hit_state = c.guards_before[p];
    }
    place_blast(37, c.owner, 1000.0f, 400.0f);
    pass();
    EXPECT_EQ(hit_points(), c.hit_points_after);
    EXPECT_EQ(guards(), c.guards_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitPass,
    ::testing::Values(
        PassCase{"JustInsideTheReach",
                 {6, 5, 4, 3},
                 {1, 1, 1, 1},
                 {925.1f, kFar, kFar, kFar},
                 3,
                 {5, 5, 4, 3},
                 {30, 1, 1, 1}},
        PassCase{
            "AtTheReach", {6, 5, 4, 3}, {1, 1, 1, 1}, {925.0f, kFar, kFar, 1075.0f}, 1, {6, 5, 4, 3}, {1, 1, 1, 1}},
        PassCase{
            "OnItsThrower", {6, 5, 4, 3}, {1, 1, 1, 1}, {kFar, 1000.0f, kFar, kFar}, 1, {6, 5, 4, 3}, {1, 1, 1, 1}},
        // The thrower is passed over, so the next player in the blast is hit.
        PassCase{"PastItsThrower",
                 {6, 5, 4, 3},
                 {1, 1, 1, 1},
                 {kFar, 1000.0f, 1010.0f, 990.0f},
                 1,
                 {6, 5, 3, 3},
                 {1, 1, 30, 1}},
        // The first player reached takes the blast, however many stand in it.
        PassCase{"OneActorPerBlast",
                 {6, 5, 4, 3},
                 {1, 1, 1, 1},
                 {1001.0f, 1002.0f, 1003.0f, 1004.0f},
                 2,
                 {5, 5, 4, 3},
                 {30, 1, 1, 1}},
        // A flashing actor is not tested, so the blast goes on to the next player in it.
        PassCase{"AFlashingActorIsPassedOver",
                 {6, 5, 4, 3},
                 {1, 17, 1, 1},
                 {kFar, 1000.0f, 1020.0f, kFar},
                 0,
                 {6, 5, 3, 3},
                 {1, 17, 30, 1}},
        // A knocked-out actor (guard 0) is not tested at all.
        PassCase{"AKnockedOutActorIsPassedOver",
                 {6, 0, 4, 3},
                 {1, 0, 1, 1},
                 {kFar, 1000.0f, 1020.0f, kFar},
                 0,
                 {6, 0, 3, 3},
                 {1, 0, 30, 1}},
        PassCase{"OneActorLeftIsNeverHurt",
                 {0, 0, 4, 0},
                 {0, 0, 1, 0},
                 {kFar, kFar, 1000.0f, kFar},
                 3,
                 {0, 0, 4, 0},
                 {0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string{info.param.name}; });

TEST_F(BlastHits, AnActorKnockedOutByAnEarlierBlastCountsAtOnce) {
    set_hit_points({1, 6, 0, 0});
    work(2).hit_state = 0;
    work(3).hit_state = 0;
    place_actor(0, 100.0f, 100.0f);
    place_actor(1, 500.0f, 500.0f);
    place_blast(12, 3, 110.0f, 100.0f);
    place_blast(40, 3, 500.0f, 510.0f);
    pass();
    EXPECT_EQ(hit_points(), (std::array<std::int16_t, 4>{0, 6, 0, 0}));
    EXPECT_EQ(player(0).knocked_out, 1);
    EXPECT_EQ(player(1).knocked_out, 0);
}

// Called on its own, the test still tells a reach of a flashing actor, which it leaves alone.
TEST_F(BlastHits, TheHitTestReachesAFlashingActorWithoutEffect) {
    place_actor(3, 300.0f, 300.0f);
    work(3).hit_state = 9;
    place_blast(15, 0, 320.0f, 310.0f);
    lockstep.clear_events();
    ctx.r[reg::a0] = guest_sext32(record(15));
    ctx.r[reg::a1] = guest_sext32(record(3));
    ctx.r[reg::a2] = guest_sext32(0x7FFF0003);  // only the low 16 bits name the player
    call(velm_s28_hit_test);
    lockstep.settle();
    EXPECT_TRUE(lockstep.faults().empty());
    EXPECT_EQ(ctx.r[reg::v0], 1);
    EXPECT_EQ(work(3).hit_points, s28::kStartHitPoints);
    EXPECT_EQ(work(3).hit_state, 9);
    EXPECT_TRUE(calls.calls().empty());
}

struct KnockCase {
    const char* name;
    std::int16_t computer;
    std::int32_t rumble_frames;  // what controller 2's pattern holds afterwards
    std::int32_t rumble_on;
    std::int32_t rumble_off;
    std::size_t rumble_calls;
};

class AHit : public BlastHits, public ::testing::WithParamInterface<KnockCase> {};

// The blast straight ahead of the actor in z: the actor flies off at heading 180.
TEST_P(AHit, KnocksTheActorBackAwayFromTheBlast) {
    const KnockCase& c = GetParam();
    set_hit_points({6, 5, 4, 3});
    player(2).computer = c.computer;
    for (std::uint32_t n = 0; n < 4; ++n) {
        mem.set_s32(s0::rumble::kFramesLeft + 4 * n, 70 + static_cast<std::int32_t>(n));
        mem.set_s32(s0::rumble::kOnLength + 4 * n, 80 + static_cast<std::int32_t>(n));
        mem.set_s32(s0::rumble::kOffLength + 4 * n, 90 + static_cast<std::int32_t>(n));
    }
    place_actor(2, -250.0f, 640.0f);
    place_blast(59, 0, -250.0f, 700.0f);
    mem.set_f32(work_of(2) + 0x00, 3.5f);
    mem.set_f32(work_of(2) + 0x14, -1.25f);
    mem.set_f32(work_of(2) + 0x1C, 2.75f);
    work(2).heading = 33.0f;
    pass();
    EXPECT_EQ(hit_points(), (std::array<std::int16_t, 4>{6, 5, 3, 3}));
    EXPECT_EQ(work(2).hit_state, 30);
    EXPECT_EQ(mem.u32(work_of(2) + 0x00), bits(10.0f)) << "speed";
    EXPECT_EQ(mem.u32(work_of(2) + 0x04), bits(180.0f)) << "heading";
    EXPECT_EQ(mem.u32(work_of(2) + 0x14), bits(20.0f)) << "velocity y";
    EXPECT_EQ(mem.u32(work_of(2) + 0x1C), bits(4.0f)) << "gravity";
    EXPECT_EQ(player(2).knocked_out, 0);
    EXPECT_EQ(player(2).knock_out_time, s28::kPlayTicks);
    std::vector<test_support::RecordedCall> actions;
    for (const test_support::RecordedCall& call : calls.calls()) {
        if (call.address == fn::velm_s28_mini_801C5720) {
            actions.push_back(call);
        }
    }
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].args[0], record(2));
    EXPECT_EQ(actions[0].args[1], 3u);
    EXPECT_EQ(mem.s32(s0::rumble::kFramesLeft + 8), c.rumble_frames);
    EXPECT_EQ(mem.s32(s0::rumble::kOnLength + 8), c.rumble_on);
    EXPECT_EQ(mem.s32(s0::rumble::kOffLength + 8), c.rumble_off);
    EXPECT_EQ(reported_calls_of(kRumbleStart), c.rumble_calls);
    for (std::uint32_t n : {0u, 1u, 3u}) {
        EXPECT_EQ(mem.s32(s0::rumble::kFramesLeft + 4 * n), 70 + static_cast<std::int32_t>(n)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Players, AHit,
                         ::testing::Values(KnockCase{"Human", 0, 15, 5, 1, 1}, KnockCase{"Computer", 1, 72, 82, 92, 0}),
                         [](const ::testing::TestParamInfo<KnockCase>& info) { return std::string{info.param.name}; });

TEST_F(BlastHits, TheLastHitPointRecordsTheKnockOutAndTurnsCharacterTwo) {
    struct Case {
        std::int32_t character;
        std::int16_t hit_points;
        std::int16_t knocked_out;
        std::int16_t knock_out_time;
        std::uint32_t yaw;
    };
    const std::vector<Case> cases{
        {2, 1, 1, 1234, bits(0.0f)},
        {3, 1, 1, 1234, bits(123.5f)},
        {2, 2, 0, s28::kPlayTicks, bits(123.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << ", hit points " << c.hit_points);
        place_actor(1, 40.0f, -60.0f);
        work(1).hit_points = c.hit_points;
        work(1).character = c.character;
        player(1).knocked_out = 0;
        player(1).knock_out_time = s28::kPlayTicks;
        mem.set_f32(record(1) + 0x10, 123.5f);
        mem.set_s16(s28::kPhaseTimer, 1234);
        place_blast(20, 3, 10.0f, -20.0f);
        pass();
        EXPECT_EQ(work(1).hit_points, c.hit_points - 1);
        EXPECT_EQ(player(1).knocked_out, c.knocked_out);
        EXPECT_EQ(player(1).knock_out_time, c.knock_out_time);
        EXPECT_EQ(mem.u32(record(1) + 0x10), c.yaw);
    }
}

}  // namespace hits_test
