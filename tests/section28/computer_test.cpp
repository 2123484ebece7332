// The computer players, under the lockstep stand-in for the recorder: reach and throw bands, the
// target choice and its rules, the threat scan, the wander search and one whole tick, with the
// game generator's draws stood in by a script so that their number and order show.
#include "formats/mips_instructions.h"
#include "game/section00/addresses.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section28/computer_players.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace computer_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kStickRadians = 0x801C87E8;
constexpr std::uint32_t kProbeRadians = 0x801C8798;
constexpr std::uint32_t kFlyingWorks = 0x80450000;

class Computers : public Section28Test {
protected:
    Computers() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        mem.set_f64(kStickRadians, 0.017453292519943295);
        mem.set_f64(kProbeRadians, 0.017453292519943295);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        stand_in(s0::fn::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            bounds.push_back(static_cast<std::int16_t>(c->r[4]));
            std::int32_t next = fallback;
            if (!script.empty()) {
                next = script.front();
                script.pop_front();
            }
            c->r[2] = next;
        });
        set_computers({1, 1, 1, 1});
        // Every actor in its own square, far from the others' bands unless a test moves it.
        place(0, 100.0f, 100.0f);
        place(1, -100.0f, 100.0f);
        place(2, 100.0f, -100.0f);
        place(3, -100.0f, -100.0f);
    }

    static std::uint32_t record(std::uint32_t k) { return game::section00::objects::kArray + kRecordSize * k; }
    void place(std::uint32_t p, float x, float z) const {
        mem.set_s32(record(p) + 0x94, 1);
        mem.set_f32(record(p) + 0x9C, x);
        mem.set_f32(record(p) + 0xA4, z);
        mem.set_f32(record(p) + 0x00, x);
        mem.set_f32(record(p) + 0x08, z);
    }
    // A live flying object of `kind` in record k at drawing place (x, z).
    void make_flying(std::uint32_t k, std::int16_t kind, std::int8_t owner, float x, float z,
                     std::int32_t state = 1) const {
        const std::uint32_t w = kFlyingWorks + 0x100 * k;
        mem.set_s32(record(k) + 0x94, state);
        mem.set_u32(record(k) + 0x98, w);
        mem.set_f32(record(k) + 0x00, x);
        mem.set_f32(record(k) + 0x08, z);
        mem.set_s16(w + 0x20, kind);
        mem.set_s8(w + 0xDB, owner);
    }
    // One run with a0..a3; the recorder's stand-in must find nothing and the saved registers
    // survive.
    void run(guest_func routine, std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3) {
        test_support::run_as_caller(lockstep, ctx, [&] { call(routine, {a0, a1, a2, a3}); });
    }
    void run_for(guest_func routine, std::uint32_t p) {
        run(routine, s28::player_state_address(p), record(p), work_of(p), p);
    }

    test_support::MinigameLockstep lockstep;
    std::deque<std::int32_t> script;   // the generator's answers, in order
    std::int32_t fallback = 0;         // once the script runs out
    std::vector<std::int16_t> bounds;  // the bound of each draw
};

struct ReachCase {
    const char* name;
    float step, rise, gravity;
    float reach;
};

constexpr ReachCase kReachCases[] = {
    {"StrongThrow", 30.0f, 35.0f, 4.0f, 480.0f}, {"WeakThrow", 20.0f, 25.0f, 4.0f, 220.0f},
    {"FallHeldAt50", 1.0f, 200.0f, 60.0f, 7.0f},  // 5.0 if the fall were not held
    {"DownAtOnce", 10.0f, 0.0f, 4.0f, 0.0f},     {"NeverDown", 5.0f, 100.0f, 0.0f, 0.0f},
};

class Reach : public Computers, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, CountsWholeStepsUntilTheThrowIsDown) {
    const ReachCase& c = GetParam();
    lockstep.clear_events();
    const float reach = call().f12(c.step).f14(c.rise).arg(bits(c.gravity)).call(velm_s28_throw_reach).f0();
    lockstep.settle();
    for (const std::string& fault : lockstep.faults()) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(bits(reach), bits(c.reach));
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

struct BandCase {
    const char* name;
    float distance;
    bool strong;
    bool weak;
};

constexpr BandCase kBandCases[] = {
    {"BelowStrong", 579.9f, false, false},  {"StrongNear", 580.0f, true, false},  {"StrongFar", 609.9f, true, false},
    {"BeyondStrong", 610.0f, false, false}, {"BelowWeak", 319.9f, false, false},  {"WeakNear", 320.0f, false, true},
    {"Weak", 340.0f, false, true},          {"BeyondWeak", 350.0f, false, false},
};

class Band : public Computers, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Band, LiesBetween100And130BeyondTheReach) {
    const BandCase& c = GetParam();
    place(0, -300.0f, 40.0f);
    place(1, -300.0f + c.distance, 40.0f);
    run(velm_s28_in_throw_band, record(0), record(1), 1, 0);
    EXPECT_EQ(ctx.r[2], c.strong ? 1 : 0) << "strong";
    run(velm_s28_in_throw_band, record(0), record(1), 0, 0);
    EXPECT_EQ(ctx.r[2], c.weak ? 1 : 0) << "weak";
}

INSTANTIATE_TEST_SUITE_P(Cases, Band, ::testing::ValuesIn(kBandCases),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

struct PickCase {
    const char* name;
    std::array<std::int16_t, 4> computers;
    std::array<std::int16_t, 4> knocked_out;
    std::int32_t throw_count;
    std::int32_t spent;               // the player without hit points, or -1
    std::vector<std::int32_t> draws;  // then 0 (the thrower itself) for ever
    float distance;                   // of every other actor from the thrower, along +x
    std::size_t draw_count;
    std::int32_t target;  // -1: none
    std::int32_t strength;
};

const PickCase kPickCases[] = {
    {"OutOfBothBands", {1, 0, 1, 1}, {0, 0, 0, 0}, 0, -1, {1}, 579.9f, 100, -1, 0},
    {"StrongBand", {1, 0, 1, 1}, {0, 0, 0, 0}, 0, -1, {1}, 580.0f, 1, 1, 1},
    {"WeakBand", {1, 0, 1, 1}, {0, 0, 0, 0}, 0, -1, {1}, 340.0f, 1, 1, 0},
    {"FirstThrowsSkipComputersWhileAHumanPlays", {1, 1, 0, 1}, {0, 0, 0, 0}, 0, -1, {0, 1, 3, 2}, 580.0f, 4, 2, 1},
    {"FirstThrowsTakeAnyOnceNoHumanPlays", {1, 1, 0, 1}, {0, 0, 1, 0}, 0, -1, {3}, 340.0f, 1, 3, 0},
    {"LaterThrowsSkipHumansWhileTwoComputersPlay", {1, 0, 1, 1}, {0, 0, 0, 0}, 2, -1, {1, 2}, 580.0f, 2, 2, 1},
    {"LaterThrowsTakeAnyWithOneComputerLeft", {1, 0, 1, 0}, {0, 0, 1, 0}, 2, -1, {1}, 580.0f, 1, 1, 1},
    {"SkipsAPlayerWithoutHitPoints", {1, 0, 0, 1}, {0, 0, 0, 0}, 0, 1, {1, 2}, 340.0f, 2, 2, 0},
};

class Pick : public Computers, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Pick, DrawsUntilAFittingTargetIsInABand) {
    const PickCase& c = GetParam();
    set_computers(c.computers);
    for (std::uint32_t p = 0; p < 4; ++p) {
        player(p).knocked_out = c.knocked_out[p];
        place(p, -300.0f + (p == 0 ? 0.0f : c.distance), 40.0f);
    }
    if (c.spent >= 0) {
        work(static_cast<std::uint32_t>(c.spent)).hit_points = 0;
    }
    for (const std::int32_t d : c.draws) {
        script.push_back(d);
    }
    player(0).throw_count = c.throw_count;
    player(0).desired_heading = 17.0f;
    player(0).strong_throw = 7;
    run(velm_s28_cpu_pick_target, s28::player_state_address(0), record(0), work_of(0), 0);
    EXPECT_EQ(bounds.size(), c.draw_count);
    for (const std::int16_t b : bounds) {
        EXPECT_EQ(b, 4);
    }
    if (c.target < 0) {
        EXPECT_EQ(ctx.r[2], 0);
        EXPECT_EQ(bits(player(0).desired_heading), bits(17.0f));
        EXPECT_EQ(player(0).throw_request, 0);
        EXPECT_EQ(player(0).strong_throw, 7);
    } else {
        EXPECT_EQ(ctx.r[2], 1);
        EXPECT_EQ(bits(player(0).desired_heading), bits(90.0f)) << "facing +x";
        EXPECT_EQ(player(0).throw_request, 1);
        EXPECT_EQ(player(0).strong_throw, c.strength);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Pick, ::testing::ValuesIn(kPickCases),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

struct DodgeCase {
    const char* name;
    std::int16_t kind;
    std::int8_t owner;
    std::int32_t state;
    float distance;                   // from the actor, along -z
    std::vector<std::int32_t> draws;  // alert, then turn and side
    std::size_t draw_count;
    std::int32_t result;
    float heading;  // desired heading after the scan
    float length;   // desired length after the scan
};

constexpr float kBefore = 33.0f;

const DodgeCase kDodgeCases[] = {
    {"BlastClose", 1, 2, 1, 99.9f, {1}, 1, 0, 0.0f, 20.5f},
    {"BlastAt100", 1, 2, 1, 100.0f, {0}, 1, 0, kBefore, 20.5f},
    {"OwnBlast", 1, 0, 1, 10.0f, {0}, 1, 0, kBefore, 20.5f},
    {"BlastNotLive", 1, 2, 2, 10.0f, {0}, 1, 0, kBefore, 20.5f},
    {"Shadow", 2, 2, 1, 10.0f, {0}, 1, 0, kBefore, 20.5f},
    {"BombRunsAway", 0, 3, 1, 199.9f, {0, 0}, 2, 1, 0.0f, 120.0f},
    {"BombSideStepsLeft", 0, 3, 1, 150.0f, {0, 1, 1}, 3, 1, 90.0f, 120.0f},
    {"BombSideStepsRight", 0, 3, 1, 150.0f, {0, 1, 0}, 3, 1, 270.0f, 120.0f},
    {"BombAt200", 0, 3, 1, 200.0f, {0}, 1, 0, kBefore, 20.5f},
    {"BombUnnoticed", 0, 3, 1, 50.0f, {1}, 1, 0, kBefore, 20.5f},
};

class Dodge : public Computers, public ::testing::WithParamInterface<DodgeCase> {};

TEST_P(Dodge, FleesForeignBlastsAndAlertlyForeignBombs) {
    const DodgeCase& c = GetParam();
    make_flying(37, c.kind, c.owner, 100.0f, 100.0f - c.distance, c.state);
    player(0).desired_heading = kBefore;
    player(0).desired_length = 20.5f;
    for (const std::int32_t d : c.draws) {
        script.push_back(d);
    }
    run_for(velm_s28_cpu_dodge, 0);
    EXPECT_EQ(ctx.r[2], c.result);
    EXPECT_EQ(bounds, std::vector<std::int16_t>(c.draw_count, 2));
    EXPECT_EQ(bits(player(0).desired_heading), bits(c.heading));
    EXPECT_EQ(bits(player(0).desired_length), bits(c.length));
}

INSTANTIATE_TEST_SUITE_P(Cases, Dodge, ::testing::ValuesIn(kDodgeCases),
                         [](const ::testing::TestParamInfo<DodgeCase>& info) { return std::string(info.param.name); });

TEST_F(Computers, TheScanTakesTheFirstThreatInRecordOrder) {
    make_flying(12, 0, 3, 100.0f, 50.0f);   // a bomb 50 behind, in the earlier record
    make_flying(40, 1, 3, 100.0f, 150.0f);  // a blast 50 ahead
    script = {0, 0};
    run_for(velm_s28_cpu_dodge, 0);
    EXPECT_EQ(ctx.r[2], 1);
    EXPECT_EQ(bits(player(0).desired_heading), bits(0.0f)) << "away from the bomb";
}

struct WanderCase {
    const char* name;
    float x, z, heading, yaw;
    std::vector<std::int32_t> draws;
    std::size_t draw_count;
    float result;
};

const WanderCase kWanderCases[] = {
    {"AheadStaysOn", 100.0f, 100.0f, 45.7f, 10.0f, {}, 0, 45.0f},
    {"TurnsFromTheYaw", 290.0f, 100.0f, 90.0f, 90.6f, {4}, 1, 270.0f},
    {"TriesUntilOneStaysOn", 290.0f, 290.0f, 0.0f, 0.0f, {0, 1, 2, 7, 5}, 5, 225.0f},
    {"GivesUpOffTheBand", 2000.0f, 2000.0f, 12.0f, 0.0f, {}, 255, 0.0f},
};

class Wander : public Computers, public ::testing::WithParamInterface<WanderCase> {
protected:
    // The library's sine and cosine stand in with the host's: the search only asks whether the
    // probe lies inside the band, far from its edges in every case.
    Wander() {
        stand_in(s0::fn::velm_sinf, [](std::uint8_t*, guest_context* g) {
            const float angle = std::bit_cast<float>(*guest_fpr_s_ptr(g, 12));
            *guest_fpr_s_ptr(g, 0) = bits(static_cast<float>(std::sin(static_cast<double>(angle))));
        });
        stand_in(s0::fn::velm_cosf, [](std::uint8_t*, guest_context* g) {
            const float angle = std::bit_cast<float>(*guest_fpr_s_ptr(g, 12));
            *guest_fpr_s_ptr(g, 0) = bits(static_cast<float>(std::cos(static_cast<double>(angle))));
        });
    }
};

TEST_P(Wander, KeepsAProbe20AheadInsideTheBand) {
    const WanderCase& c = GetParam();
    place(0, c.x, c.z);
    work(0).heading = c.heading;
    mem.set_f32(record(0) + 0x10, c.yaw);
    for (const std::int32_t d : c.draws) {
        script.push_back(d);
    }
    lockstep.clear_events();
    const float heading =
        call().arg(record(0)).arg(s28::player_state_address(0)).arg(0).call(velm_s28_cpu_wander_heading).f0();
    lockstep.settle();
    for (const std::string& fault : lockstep.faults()) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(bounds, std::vector<std::int16_t>(c.draw_count, 8));
    EXPECT_EQ(bits(heading), bits(c.result));
}

INSTANTIATE_TEST_SUITE_P(Cases, Wander, ::testing::ValuesIn(kWanderCases),
                         [](const ::testing::TestParamInfo<WanderCase>& info) { return std::string(info.param.name); });

// One tick of player 0, with the library's sine and cosine stood in: 0.25 and 0.75.
struct ThinkCase {
    const char* name;
    std::int16_t timer;
    std::int32_t action;
    std::int32_t flee_hold;
    std::vector<std::int32_t> draws;
    std::vector<std::int16_t> bounds;
    std::int32_t flee_after;
    float heading;  // the work heading after the tick
    float length;
    std::uint32_t stick_x, stick_y;
    float speed;
    std::uint32_t stick_angle;  // the heading's radians that the stick's sine and cosine take
};

// A target tick that finds none: 100 draws of a player, then the threat scan's alert draw.
std::vector<std::int16_t> target_draws_then_alert() {
    std::vector<std::int16_t> draws(100, 4);
    draws.push_back(2);
    return draws;
}

// Work heading 0 (truncated from 0.4: the wander's pick), desired heading 33, length 7, speed 9.
const ThinkCase kThinkCases[] = {
    // name, timer, action, flee hold, draws, bounds, flee hold after, heading, length,
    // stick x, stick y, speed, stick angle
    {"WanderTick", 10, 0, 0, {1, 1}, {-2, 2}, 0, 0.0f, 20.0f, 0x40A00000u, 0xC1700000u, 9.0f, 0x0u},
    {"WanderTickOfANegativeTimer", -5, 0, 0, {1, 1}, {-2, 2}, 0, 0.0f, 20.0f, 0x40A00000u, 0xC1700000u, 9.0f, 0x0u},
    {"TargetTickFindsNone",
     11,
     0,
     0,
     {},
     target_draws_then_alert(),
     0,
     33.0f,
     20.0f,
     0x40A00000u,
     0xC1700000u,
     9.0f,
     0x3F137207u},
    {"TargetTickOfANegativeTimer",
     -4,
     0,
     0,
     {},
     target_draws_then_alert(),
     0,
     33.0f,
     20.0f,
     0x40A00000u,
     0xC1700000u,
     9.0f,
     0x3F137207u},
    {"HeldFlight",
     11,
     0,
     3,
     {},
     std::vector<std::int16_t>(100, 4),
     2,
     0.4f,
     7.0f,
     0x3FE00000u,
     0xC0A80000u,
     9.0f,
     0x3BE4C388u},
    {"ThrowingStandsStill", 10, 2, 0, {1}, {2}, 0, 0.4f, 7.0f, 0x3FE00000u, 0xC0A80000u, 0.0f, 0x3BE4C388u},
};

class Think : public Computers, public ::testing::WithParamInterface<ThinkCase> {};

TEST_P(Think, DecidesHeadingLengthAndStickInTheGamesOrder) {
    const ThinkCase& c = GetParam();
    std::vector<std::uint32_t> angles;
    stand_in(s0::fn::velm_sinf, [&](std::uint8_t*, guest_context* g) {
        angles.push_back(*guest_fpr_s_ptr(g, 12));
        *guest_fpr_s_ptr(g, 0) = bits(0.25f);
    });
    stand_in(s0::fn::velm_cosf, [&](std::uint8_t*, guest_context* g) {
        angles.push_back(*guest_fpr_s_ptr(g, 12));
        *guest_fpr_s_ptr(g, 0) = bits(0.75f);
    });
    set_phase(s28::kPhasePlay, c.timer);
    player(0).desired_heading = 33.0f;
    player(0).desired_length = 7.0f;
    player(0).flee_hold = c.flee_hold;
    work(0).heading = 0.4f;
    mem.set_f32(work_of(0) + 0x00, 9.0f);
    work(0).action = c.action;
    for (const std::int32_t d : c.draws) {
        script.push_back(d);
    }
    run_for(velm_s28_cpu_think, 0);
    EXPECT_EQ(bounds, c.bounds);
    EXPECT_EQ(player(0).flee_hold, c.flee_after);
    EXPECT_EQ(bits(work(0).heading), bits(c.heading));
    EXPECT_EQ(bits(player(0).desired_length), bits(c.length));
    EXPECT_EQ(bits(player(0).stick_x), c.stick_x);
    EXPECT_EQ(bits(player(0).stick_y), c.stick_y);
    EXPECT_EQ(bits(mem.f32(work_of(0) + 0x00)), bits(c.speed));
    EXPECT_EQ(player(0).throw_request, 0);
    ASSERT_GE(angles.size(), 2u);
    EXPECT_EQ(angles[angles.size() - 2], c.stick_angle) << "sine";
    EXPECT_EQ(angles[angles.size() - 1], c.stick_angle) << "cosine";
}

INSTANTIATE_TEST_SUITE_P(Cases, Think, ::testing::ValuesIn(kThinkCases),
                         [](const ::testing::TestParamInfo<ThinkCase>& info) { return std::string(info.param.name); });

TEST_F(Computers, ABombDodgeHoldsTenTicksAtFullLength) {
    set_phase(s28::kPhasePlay, 11);
    make_flying(20, 0, 2, 100.0f, 200.0f);  // 100 ahead: away is 180
    player(0).desired_heading = 33.0f;
    script = {2};  // a player out of both bands, then only itself; the scan is alert and runs
    fallback = 0;
    run_for(velm_s28_cpu_think, 0);
    EXPECT_EQ(player(0).flee_hold, 10);
    EXPECT_EQ(bits(work(0).heading), bits(180.0f));
    EXPECT_EQ(bits(player(0).desired_length), bits(120.0f));
}

TEST_F(Computers, ATargetChoiceTurnsTheActorAtOnceAndAsksForTheThrow) {
    set_phase(s28::kPhasePlay, 11);
    place(1, 100.0f + 580.0f, 100.0f);
    script = {1};  // then 0: alert, with nothing to dodge
    run_for(velm_s28_cpu_think, 0);
    EXPECT_EQ(bits(player(0).desired_heading), bits(90.0f));
    EXPECT_EQ(bits(work(0).heading), bits(90.0f));
    EXPECT_EQ(player(0).throw_request, 1);
    EXPECT_EQ(player(0).strong_throw, 1);
    EXPECT_EQ(bounds, (std::vector<std::int16_t>{4, 2}));
}

// The stores that hand the recorder a tag, over a wander tick, a tick with a target and one
// with a bomb dodge: the listed sites with their words, and no other store.
TEST_F(Computers, TheTaggedStoresAreTheListedSites) {
    namespace mips = formats::mips;
    using Site = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // address, word, tag
    std::set<Site> tagged;
    const auto tick = [&](std::int16_t timer) {
        set_phase(s28::kPhasePlay, timer);
        player(0).flee_hold = 0;
        run_for(velm_s28_cpu_think, 0);
        for (const test_support::MinigameHookEvent& e : lockstep.events()) {
            if (e.kind == test_support::MinigameHookEvent::instruction && e.tag != 0) {
                tagged.emplace(e.address, e.word, e.tag);
                EXPECT_EQ(e.value, 0u) << test_support::describe(e);
            }
        }
    };
    script = {1, 1};  // wander turn, not alert
    tick(10);
    place(1, 100.0f + 580.0f, 100.0f);
    script = {1, 1};  // a target, not alert
    tick(11);
    make_flying(20, 0, 2, 100.0f, 200.0f);
    script = {0, 0, 0};  // a wander turn, then alert and no side step
    tick(15);
    constexpr unsigned s0 = 16, s1 = 17;
    const std::set<Site> listed = {
        {0x801C639C, mips::swc1(0, 0x24, s0), 3}, {0x801C63C0, mips::swc1(0, 0x04, s1), 3},
        {0x801C6400, mips::swc1(0, 0x04, s1), 3}, {0x801C6420, mips::swc1(0, 0x04, s1), 3},
        {0x801C645C, mips::swc1(2, 0x04, s0), 3}, {0x801C6480, mips::swc1(2, 0x08, s0), 3},
    };
    EXPECT_EQ(tagged, listed);
}

}  // namespace computer_test
