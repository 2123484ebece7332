// The players' actors under the lockstep stand-in for the recorder: the tick of one actor as the
// update runs it (flash, throw button, speed, gravity, the square's limits, the move and landing,
// the results poses and holds, the release of a bomb), and the action routine's throw count,
// sprite effects and voices. Each actor has a model of its own in part slot 0 whose animation
// runs on the model library's own clock. Expected floats are worked out in single precision
// by hand (the products are exact in double, rounded once).
#include "../section00/trig_constants.h"
#include "formats/mips_instructions.h"
#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section28/pending.h"
#include "game/section28/player_actor.h"
#include "osemu/os_records.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace actor_test {

using namespace section28_test;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;
namespace fn = game::section28::fn;
namespace mips = formats::mips;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kDegreesToRadians = 0x801C8790;
constexpr std::uint32_t kSquareFactors = 0x801C864C;
constexpr std::uint32_t kModels = 0x80440000;
constexpr std::uint32_t kChannel = 0x80448000;  // the models' one animation channel
constexpr std::uint32_t kChannelList = 0x80448100;
constexpr float kAnimationLength = 200.0f;
constexpr std::uint32_t kButtonA = osemu::kContButtonA;
constexpr std::uint32_t kButtonB = osemu::kContButtonB;

class Actors : public Section28Test {
protected:
    Actors() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        mem.set_f64(kDegreesToRadians, std::numbers::pi / 180.0);
        // Factors told apart by player and by axis: inner x, outer x, inner z, outer z.
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            const float base = static_cast<float>(p) * 10.0f;
            for (std::uint32_t i = 0; i < 4; ++i) {
                mem.set_f32(kSquareFactors + 16 * p + 4 * i, base + static_cast<float>(i + 1));
            }
        }
        mem.set_f32(kSquareFactors + 16 * 1 + 0, 0.5f);
        mem.set_f32(kSquareFactors + 16 * 1 + 4, 0.3f);
        mem.set_f32(kSquareFactors + 16 * 1 + 8, 0.7f);
        mem.set_f32(kSquareFactors + 16 * 1 + 12, 1.5f);
        mem.set_f32(kChannel + 4, kAnimationLength);
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            const s0::velm_model_instance model{mem, model_of(p)};
            model.channel_table = kChannel;
            model.channel_list = kChannelList;
            model.channel_count = 0;
            mem.set_u32(actor_record(p) + 0x74, model_of(p));
            mem.set_u32(actor_record(p) + 0x94, 1);
            work(p).hit_state = 1;
            work(p).player = static_cast<std::int32_t>(p);
        }
        set_computers({0, 0, 0, 0});
        set_phase(s28::kPhasePlay, 900);
    }

    static std::uint32_t model_of(std::uint32_t p) { return kModels + 0x100 * p; }
    s0::velm_model_instance model(std::uint32_t p) const { return {mem, model_of(p)}; }
    float f32_at(std::uint32_t address) const { return mem.f32(address); }
    std::uint32_t bits_at(std::uint32_t address) const { return mem.u32(address); }

    // A run under the stand-in: it must find nothing, and the saved registers survive.
    void run(const std::function<void()>& body) { test_support::run_as_caller(lockstep, ctx, body); }
    void tick(std::uint32_t p) {
        run([&] { call(velm_s28_mini_801C6CEC, {p}); });
    }
    std::size_t reported_calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const MinigameHookEvent& e : lockstep.events()) {
            n += e.kind == MinigameHookEvent::call && e.address == callee ? 1 : 0;
        }
        return n;
    }
    std::size_t stand_in_calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const test_support::RecordedCall& c : calls.calls()) {
            n += c.address == callee ? 1 : 0;
        }
        return n;
    }
    // The sound ids the run passed to the effect player: the word before each jal loads a0.
    std::vector<std::uint32_t> voices() const {
        std::vector<std::uint32_t> out;
        const std::vector<std::uint32_t> words = lockstep.words();
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == mips::jal(s0::fn::velm_sound_play_effect)) {
                out.push_back(words[i - 1] & 0xFFFF);
            }
        }
        return out;
    }

    test_support::MinigameLockstep lockstep;
};

// --- The tick ---------------------------------------------------------------------------------

TEST_F(Actors, AnInactiveActorIsLeftAlone) {
    mem.set_u32(actor_record(2) + 0x94, 0);
    work(2).action = 1;
    mem.set_f32(work_of(2) + 0x00, 12.0f);
    mem.set_f32(actor_record(2) + 0xA0, 40.0f);
    model(2).time = 7.0f;
    mem.set_u16(s0::kPadNewlyPressed + 4, kButtonA);
    tick(2);
    EXPECT_EQ(f32_at(actor_record(2) + 0xA0), 40.0f);
    EXPECT_EQ(f32_at(work_of(2) + 0x00), 12.0f);
    EXPECT_EQ(model(2).time, 7.0f);
    EXPECT_EQ(work(2).action, 1);
    EXPECT_EQ(stand_in_calls_of(fn::velm_s28_player_steer), 0u);
    for (const MinigameHookEvent& e : lockstep.events()) {
        EXPECT_NE(e.kind, MinigameHookEvent::call) << describe(e);
    }
}

TEST_F(Actors, TheFlashAfterAHitChangesEveryTwoTicksAndEndsAtOne) {
    struct Case {
        std::int16_t guard;
        std::size_t colour_calls;
        std::uint8_t mode;  // the override mode the model took, from 9 (untouched)
        std::int16_t after;
    };
    for (const Case& c : {Case{30, 1, 0, 29}, Case{4, 1, 2, 3}, Case{3, 1, 0, 2}, Case{2, 1, 0, 1}, Case{1, 0, 9, 1},
                          Case{0, 0, 9, 0}, Case{-3, 0, 9, -3}}) {
        SCOPED_TRACE(c.guard);
        work(1).hit_state = c.guard;
        model(1).colour_mode = 9;
        model(1).red = 9;
        tick(1);
        EXPECT_EQ(reported_calls_of(s0::fn::velm_object_part_set_colour), c.colour_calls);
        EXPECT_EQ(model(1).colour_mode, c.mode);
        EXPECT_EQ(model(1).red, c.colour_calls == 0 ? 9 : 255);
        EXPECT_EQ(work(1).hit_state, c.after);
    }
}

struct FallCase {
    const char* name;
    float y;
    float vy;
    float gravity;
    float y_after;
    float vy_after;
};

class Falling : public Actors, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, GravityTheMoveAndTheLanding) {
    const FallCase& c = GetParam();
    work(3).action = 1;
    mem.set_f32(work_of(3) + 0x14, c.vy);
    mem.set_f32(work_of(3) + 0x1C, c.gravity);
    mem.set_f32(actor_record(3) + 0xA0, c.y);
    tick(3);
    EXPECT_EQ(bits_at(actor_record(3) + 0xA0), bits(c.y_after));
    EXPECT_EQ(bits_at(work_of(3) + 0x14), bits(c.vy_after));
    EXPECT_EQ(bits_at(actor_record(3) + 0x04), bits(c.y_after)) << "drawn where it is";
}

INSTANTIATE_TEST_SUITE_P(Cases, Falling,
                         ::testing::Values(FallCase{"LandsOnExactlyZero", 4.0f, 0.0f, 4.0f, 0.0f, 0.0f},
                                           FallCase{"StaysUpJustAbove", 4.5f, 0.0f, 4.0f, 0.5f, -4.0f},
                                           FallCase{"LandsBelowTheGround", 3.0f, -2.0f, 4.0f, 0.0f, 0.0f},
                                           FallCase{"RisesAfterAHit", 0.0f, 20.0f, 4.0f, 16.0f, 16.0f},
                                           FallCase{"NeverFasterThanFifty", 500.0f, -48.0f, 4.0f, 450.0f, -50.0f},
                                           FallCase{"FiftyItself", 500.0f, -46.0f, 4.0f, 450.0f, -50.0f}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST_F(Actors, TheMoveGoesAlongTheHeadingAtTheSpeedAndStandingActionsStop) {
    section00_test::plant_trig_constants(mem);
    // Heading 30 in radians, widened, times the double factor, rounded once: 0x3F060A92. The
    // library's sine and cosine of it, each times the speed 12.
    const float angle = std::bit_cast<float>(0x3F060A92u);
    const float along_x = 12.0f * call_f(velm_sinf, angle);
    const float along_z = 12.0f * call_f(velm_cosf, angle);
    ASSERT_NE(along_x, along_z);
    struct Case {
        std::int32_t action;
        float speed_after;
        float vx;
        float vz;
    };
    // A knocked-back actor keeps its speed and heading (steering leaves it alone); idle, throwing
    // and knocked out stand.
    for (const Case& c :
         {Case{3, 12.0f, along_x, along_z}, Case{0, 0.0f, 0, 0}, Case{2, 0.0f, 0, 0}, Case{4, 0.0f, 0, 0}}) {
        SCOPED_TRACE(c.action);
        work(1).action = c.action;
        mem.set_f32(work_of(1) + 0x00, 12.0f);
        mem.set_f32(work_of(1) + 0x04, 30.0f);
        mem.set_f32(work_of(1) + 0x10, 99.0f);
        mem.set_f32(work_of(1) + 0x18, 99.0f);
        // Well inside player 1's square, the drawing place a tick behind.
        const float x = -150.0f, z = 160.0f;
        mem.set_f32(actor_record(1) + 0x00, x - 1.0f);
        mem.set_f32(actor_record(1) + 0x08, z - 1.0f);
        mem.set_f32(actor_record(1) + 0x9C, x);
        mem.set_f32(actor_record(1) + 0xA4, z);
        mem.set_f32(actor_record(1) + 0xA0, 0.0f);
        mem.set_f32(work_of(1) + 0x14, 0.0f);
        tick(1);
        EXPECT_EQ(f32_at(work_of(1) + 0x00), c.speed_after);
        EXPECT_EQ(bits_at(work_of(1) + 0x10), bits(c.vx));
        EXPECT_EQ(bits_at(work_of(1) + 0x18), bits(c.vz));
        EXPECT_EQ(bits_at(actor_record(1) + 0x9C), bits(x + c.vx));
        EXPECT_EQ(bits_at(actor_record(1) + 0xA4), bits(z + c.vz));
        EXPECT_EQ(bits_at(actor_record(1) + 0x00), bits(x + c.vx));
        EXPECT_EQ(bits_at(actor_record(1) + 0x08), bits(z + c.vz));
    }
}

TEST_F(Actors, TheTickReportsItsTaggedStoresAtTheirPlaces) {
    work(0).action = 1;
    mem.set_f32(actor_record(0) + 0xA0, 2.0f);
    mem.set_f32(work_of(0) + 0x1C, 4.0f);
    tick(0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tagged;
    for (const MinigameHookEvent& e : lockstep.events()) {
        if (e.kind == MinigameHookEvent::instruction && e.address >= fn::velm_s28_mini_801C6CEC &&
            e.address < fn::velm_s28_mini_801C6CEC + 0x380) {
            if (e.tag != 0) {
                tagged.emplace_back(e.address, e.tag);
            }
        }
    }
    using Sites = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(
        tagged,
        (Sites{{0x801C6E0C, 1}, {0x801C6E1C, 1}, {0x801C6E48, 1}, {0x801C6E6C, 3}, {0x801C6E70, 3}, {0x801C6E78, 3}}));
    // The landing's two stores carry none.
    std::vector<std::uint32_t> words;
    for (const MinigameHookEvent& e : lockstep.events()) {
        if (e.kind == MinigameHookEvent::instruction && (e.address == 0x801C6E0C || e.address == 0x801C6E78)) {
            words.push_back(e.word);
        }
    }
    EXPECT_EQ(words, (std::vector<std::uint32_t>{mips::swc1(0, 0x9C, reg::s0), mips::swc1(4, 8, reg::s0)}));
}

// --- The square's limits ---------------------------------------------------------------------

TEST_F(Actors, TheSquareCancelsAStepPastItsEdgesAndCutsOneOntoThem) {
    struct Case {
        const char* name;
        float draw_x, vx, draw_z, vz;
        std::uint32_t vx_after, vz_after;
    };
    // Player 1's factors: inner x 0.5, outer x 0.3, inner z 0.7, outer z 1.5.
    const Case cases[] = {
        {"Inside", 150.0f, 5.0f, -200.0f, -6.0f, bits(5.0f), bits(-6.0f)},
        {"PastTheOuterEdge", 290.0f, 12.0f, 100.0f, 1.0f, bits(0.0f), bits(1.0f)},
        {"OntoTheOuterEdge", 289.0f, 12.0f, -300.0f, -1.0f, 0x40666667u /* 12 x 0.3 */, bits(1.5f)},
        {"OntoTheInnerEdge", -80.0f, 6.0f, 100.0f, -26.0f, bits(-3.0f), 0xC1919999u /* -26 x 0.7 */},
        {"PastTheInnerEdge", 80.0f, -7.0f, -80.0f, 6.5f, bits(0.0f), bits(0.0f)},
        {"PastTheOuterEdgeBelowZero", -290.0f, -12.0f, 300.0f, 1.5f, bits(0.0f), bits(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mem.set_f32(actor_record(1) + 0x00, c.draw_x);
        mem.set_f32(actor_record(1) + 0x08, c.draw_z);
        // The limits take the drawing place, not the position.
        mem.set_f32(actor_record(1) + 0x9C, 123.0f);
        mem.set_f32(actor_record(1) + 0xA4, 124.0f);
        mem.set_f32(work_of(1) + 0x10, c.vx);
        mem.set_f32(work_of(1) + 0x18, c.vz);
        run([&] { call(velm_s28_band_clamp, {actor_record(1), 0xFFFF0001u}); });
        EXPECT_EQ(bits_at(work_of(1) + 0x10), c.vx_after);
        EXPECT_EQ(bits_at(work_of(1) + 0x18), c.vz_after);
    }
}

// --- The throw button ------------------------------------------------------------------------

TEST_F(Actors, AOrBThrowsWeakOrStrongAndBothTogetherThrowWeak) {
    struct Case {
        const char* name;
        std::uint16_t buttons;
        std::int32_t action_before;
        float time;  // of the animation before
        std::int32_t action_after;
        std::int32_t strength_after;  // from 7
        std::size_t restarts;         // actions set: 0 first, then 2
    };
    const Case cases[] = {
        {"A", kButtonA, 0, 50.0f, 2, 0, 1},
        {"B", kButtonB, 1, 50.0f, 2, 1, 1},
        {"AAndB", kButtonA | kButtonB, 0, 50.0f, 2, 0, 1},
        {"Neither", 0x2000, 0, 50.0f, 0, 7, 0},
        {"AgainEarlyInAThrow", kButtonB, 2, 24.0f, 2, 1, 1},
        {"AgainLateInAThrow", kButtonB, 2, 24.5f, 2, 1, 2},
        {"WhileHit", kButtonA, 3, 50.0f, 3, 7, 0},
        {"WhileKnockedOut", kButtonA, 4, 50.0f, 4, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        work(2).action = c.action_before;
        model(2).time = c.time;
        player(2).strong_throw = 7;
        mem.set_u16(s0::kPadNewlyPressed + 4, c.buttons);
        run([&] { call(velm_s28_throw_input, {actor_record(2), s28::player_state_address(2), 2}); });
        EXPECT_EQ(work(2).action, c.action_after);
        EXPECT_EQ(player(2).strong_throw, c.strength_after);
        EXPECT_EQ(reported_calls_of(fn::velm_s28_mini_801C5720), c.restarts);
    }
}

TEST_F(Actors, NoThrowOutsidePlayOrWhileOwnBombFlies) {
    mem.set_u16(s0::kPadNewlyPressed + 2, kButtonA);
    set_phase(s28::kPhaseFinish, 50);
    run([&] { call(velm_s28_throw_input, {actor_record(1), s28::player_state_address(1), 1}); });
    EXPECT_EQ(work(1).action, 0);
    set_phase(s28::kPhasePlay, 50);
    // Another player's bomb and this player's blast do not count; its own bomb does.
    const std::uint32_t bomb_work = 0x80450000;
    const auto fly = [&](std::uint32_t k, std::int16_t kind, std::int8_t owner) {
        const std::uint32_t record = s0::objects::record(k);
        mem.set_u32(record + 0x94, 1);
        mem.set_u32(record + 0x98, bomb_work + 0x100 * k);
        s28::velm_s28_object_work w{mem, bomb_work + 0x100 * k};
        w.kind = kind;
        w.owner = owner;
    };
    fly(10, 0, 0);
    fly(33, 1, 1);
    run([&] { call(velm_s28_throw_input, {actor_record(1), s28::player_state_address(1), 1}); });
    EXPECT_EQ(work(1).action, 2);
    work(1).action = 0;
    fly(59, 0, 1);
    run([&] { call(velm_s28_throw_input, {actor_record(1), s28::player_state_address(1), 1}); });
    EXPECT_EQ(work(1).action, 0);
    EXPECT_EQ(call(velm_s28_has_bomb_in_flight, {1}).v0(), 1u);
    mem.set_u32(s0::objects::record(59) + 0x94, 0);
    EXPECT_EQ(call(velm_s28_has_bomb_in_flight, {1}).v0(), 0u);
}

TEST_F(Actors, AComputersRequestBecomesTheButtonOfItsStrength) {
    struct Case {
        const char* name;
        std::int32_t request;
        std::int32_t strength;
        std::int32_t action_before;
        std::uint16_t button_after;  // written over 0x1234
        std::int32_t request_after;
        std::int32_t action_after;
    };
    const Case cases[] = {
        {"Strong", 1, 1, 0, 0x4000, 0, 2},
        {"Weak", 3, 0, 1, 0x8000, 0, 2},
        {"NoRequest", 0, 1, 0, 0, 0, 0},
        {"AskedInAThrowIsDropped", 1, 1, 2, 0, 0, 2},
    };
    set_computers({0, 0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(3).throw_request = c.request;
        player(3).strong_throw = c.strength;
        work(3).action = c.action_before;
        model(3).time = 10.0f;
        mem.set_u16(s0::kPadNewlyPressed + 6, 0x1234);
        run([&] { call(velm_s28_throw_input, {actor_record(3), s28::player_state_address(3), 3}); });
        EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 6), c.button_after);
        EXPECT_EQ(player(3).throw_request, c.request_after);
        EXPECT_EQ(work(3).action, c.action_after);
        EXPECT_EQ(player(3).strong_throw, c.strength);
    }
}

// --- The release --------------------------------------------------------------------------------

TEST_F(Actors, TheThrowReleasesTheBombOnItsSixthTick) {
    // What the bomb and its shadow load, and the heap their work blocks come from.
    section00_test::plant_trig_constants(mem);
    call(velm_heap_init, {0x80600000, 0x20000});
    next_asset_ = 60;
    plant_item(0x212, true);
    plant_item(0x213);
    plant_item(0x307, true);
    struct Case {
        float start;  // the animation time when the throw starts
        int release_tick;
    };
    const std::uint32_t bomb = s0::objects::record(10);
    for (const Case& c : {Case{0.0f, 6}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.start);
        mem.set_u32(bomb + 0x94, 0);
        mem.set_u32(s0::objects::record(11) + 0x94, 0);
        work(0).action = 0;
        model(0).time = c.start;
        model(0).flags = 0;
        mem.set_u16(s0::kPadNewlyPressed, kButtonA);
        int released = 0;
        for (int t = 1; t <= 12; ++t) {
            tick(0);
            mem.set_u16(s0::kPadNewlyPressed, 0);
            if (released == 0 && mem.u32(bomb + 0x94) != 0) {
                released = t;
                EXPECT_EQ(s28::velm_s28_object_work(mem, mem.u32(bomb + 0x98)).owner, 0);
            }
        }
        EXPECT_EQ(released, c.release_tick);
        EXPECT_EQ(mem.u32(s0::objects::record(12) + 0x94), 0u) << "one bomb and its shadow";
        EXPECT_EQ(work(0).action, 2) << "the throw plays on";
    }
}

TEST_F(Actors, TheEndOfAHitLeadsToIdleOrToTheKnockOut) {
    struct Case {
        std::int16_t hit_points;
        std::int32_t action_after;
        std::int16_t guard_after;
    };
    for (const Case& c : {Case{2, 0, 17}, Case{0, 4, 0}}) {
        SCOPED_TRACE(c.hit_points);
        work(1).action = 3;
        work(1).hit_points = c.hit_points;
        work(1).hit_state = 17;
        model(1).flags = s0::velm_model_instance::kEnded;
        run([&] { call(velm_s28_actor_anim_events, {1, actor_record(1), s28::player_state_address(1)}); });
        EXPECT_EQ(work(1).action, c.action_after);
        EXPECT_EQ(work(1).hit_state, c.guard_after);
    }
    EXPECT_EQ(stand_in_calls_of(fn::velm_s28_spawn_thrown_object), 0u);
}

// --- The results ------------------------------------------------------------------------------

TEST_F(Actors, TheResultsPosesAndTheirHolds) {
    struct Case {
        const char* name;
        std::int16_t rank;
        std::int16_t hit_points;
        std::int32_t action_before;
        std::int16_t character;
        bool ended;
        float time;
        std::int32_t action_after;
        float time_after;  // after the tick's advance of 3
        bool paused;
    };
    const Case cases[] = {
        {"FirstPlaceWhateverItsPoints", 0, 0, 4, 3, false, 10.0f, 6, 13.0f, false},
        {"LowerPlaceWithPoints", 2, 1, 1, 3, false, 10.0f, 7, 13.0f, false},
        {"LowerPlaceKnockedOutKeepsItsPose", 1, 0, 4, 3, false, 10.0f, 4, 13.0f, false},
        {"KnockedOutHoldsPast234", 1, 0, 4, 3, false, 234.5f, 4, 234.5f, true},
        {"KnockedOutRunsAt234", 1, 0, 4, 3, false, 234.0f, 4, 237.0f, false},
        {"PoseEndCharacter0", 1, 2, 7, 0, true, 150.0f, 7, 51.0f, false},
        {"PoseEndCharacter2", 1, 2, 7, 2, true, 150.0f, 7, 83.0f, false},
        {"PoseEndCharacter5", 1, 2, 7, 5, true, 150.0f, 7, 99.0f, false},
        {"PoseEndCharacter1HoldsTheLastWholeFrame", 1, 2, 7, 1, true, 150.0f, 7, 300.0f, true},
        {"PoseEndCharacter4", 1, 2, 7, 4, true, 150.0f, 7, 300.0f, true},
        {"PoseEndUnknownCharacter", 1, 2, 7, 6, true, 150.0f, 7, 153.0f, false},
        {"PoseRunning", 1, 2, 7, 1, false, 150.0f, 7, 153.0f, false},
    };
    set_phase(s28::kPhaseResults, 60);
    mem.set_f32(kChannel + 4, 300.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(2).result_rank = c.rank;
        player(2).character = c.character;
        work(2).hit_points = c.hit_points;
        work(2).action = c.action_before;
        model(2).time = c.time;
        model(2).flags = c.ended ? s0::velm_model_instance::kEnded : 0;
        tick(2);
        EXPECT_EQ(work(2).action, c.action_after);
        EXPECT_EQ(model(2).time, c.time_after);
        EXPECT_EQ((model(2).flags & s0::velm_model_instance::kPaused) != 0, c.paused);
    }
}

// --- The action routine ------------------------------------------------------------------------

TEST_F(Actors, EachActionHasItsVoiceAndTheCurrentOneRestartsNothing) {
    struct Case {
        const char* name;
        std::int32_t character;
        std::int32_t action;
        std::vector<std::uint32_t> voices;
        std::size_t sprites;
    };
    const std::vector<Case> cases{
        {"Throw", 4, 2, {211}, 0},
        {"HitCharacter0", 0, 3, {2}, 0},
        {"HitCharacter1", 1, 3, {161}, 0},
        {"HitCharacter2", 2, 3, {194}, 0},
        {"HitCharacter3", 3, 3, {183}, 0},
        {"HitCharacter4", 4, 3, {150}, 0},
        {"HitCharacter5", 5, 3, {172}, 0},
        {"HitCharacter6", 6, 3, {}, 0},
        {"HitCharacterBelow0", -1, 3, {}, 0},
        {"KnockOutCharacter0", 0, 4, {3}, 1},
        {"KnockOutCharacter2", 2, 4, {195}, 1},
        {"KnockOutCharacter5", 5, 4, {173}, 1},
        {"KnockOutCharacter7", 7, 4, {}, 1},
        {"Five", 1, 5, {}, 0},
        {"FirstPlace", 1, 6, {}, 1},
        {"LowerPlace", 1, 7, {}, 1},
        {"Run", 1, 1, {}, 0},
        {"PastTheTable", 1, 8, {}, 0},
        {"BelowTheTable", 1, -2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        work(0).action = 99;
        work(0).character = c.character;
        run([&] { call(velm_s28_mini_801C5720, {actor_record(0), static_cast<std::uint32_t>(c.action)}); });
        EXPECT_EQ(work(0).action, c.action);
        EXPECT_EQ(voices(), c.voices);
        EXPECT_EQ(reported_calls_of(s0::fn::velm_object_part_start_sprite_anim), c.sprites);
        EXPECT_EQ(reported_calls_of(s0::fn::velm_object_part_set_animation), 1u);
        // Again: nothing more.
        run([&] { call(velm_s28_mini_801C5720, {actor_record(0), static_cast<std::uint32_t>(c.action)}); });
        EXPECT_TRUE(voices().empty());
        EXPECT_EQ(reported_calls_of(s0::fn::velm_object_part_set_animation), 0u);
    }
}

TEST_F(Actors, TheThrowCountWrapsAtTwoUnderTheOptionElseAtFive) {
    struct Case {
        std::int32_t option;
        std::vector<std::int32_t> counts;
    };
    for (const Case& c : {Case{1, {1, 0, 1}}, Case{0, {1, 2, 3, 4, 0, 1}}}) {
        SCOPED_TRACE(c.option);
        mem.set_s32(s28::kMinigameOption, c.option);
        // The count belongs to the work block's player, not to the record's index.
        work(0).player = 2;
        player(2).throw_count = 0;
        player(0).throw_count = 40;
        std::vector<std::int32_t> seen;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            work(0).action = 0;
            run([&] { call(velm_s28_mini_801C5720, {actor_record(0), 2}); });
            seen.push_back(player(2).throw_count);
        }
        EXPECT_EQ(seen, c.counts);
        EXPECT_EQ(player(0).throw_count, 40);
    }
}

// --- Gravity inside a slice ------------------------------------------------------------------

TEST_F(Actors, InsideASliceGravityIsTheSlicesShareUnderTheSpeedsOwnAddress) {
    struct Seen {
        float v, g, terminal;
        std::uint32_t owner;
    };
    static Seen seen;
    static float answer;
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_gravity.install([](float v, float g, float terminal, std::uint32_t owner) {
        seen = {v, g, terminal, owner};
        return answer;
    });
    for (const float given : {-1.25f, -60.0f}) {
        SCOPED_TRACE(given);
        answer = given;
        mem.set_f32(work_of(1) + 0x14, 6.0f);
        mem.set_f32(work_of(1) + 0x1C, 4.0f);
        run([&] { call(velm_s28_apply_gravity, {work_of(1)}); });
        EXPECT_EQ(seen.v, 6.0f);
        EXPECT_EQ(seen.g, 4.0f);
        EXPECT_EQ(seen.terminal, -50.0f);
        EXPECT_EQ(seen.owner, work_of(1) + 0x14);
        EXPECT_EQ(f32_at(work_of(1) + 0x14), given < -50.0f ? -50.0f : given);
    }
}

}  // namespace actor_test
