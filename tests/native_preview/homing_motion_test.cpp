// The homing shot cut into slices: its curve inside the tick, the game's velocity at the tick's end,
// the sample's reads, the target search on the end position, and when the sample is made anew.
#include "native/preview/homing_motion.h"
#include "native/preview/homing_sample.h"

#include "preview_fixture.h"

#include "game/section00/math.h"
#include "game/section03/projectile_homing_shot.h"
#include "game/section03/projectile_motion.h"
#include "native/simulation_scope.h"

#include <array>
#include <bit>
#include <stdexcept>

namespace preview_test {
namespace {

using velm::native_time::ContinuousSimulationScope;

constexpr std::uint32_t kHomingShotSlot = 6;
constexpr std::uint32_t kHomingTarget = 0x80123450;
constexpr std::uint32_t kHomingStack = 0x80210000;

std::uint32_t word_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// The shot at (1000, 50, -300), flying at pitch 262 and heading 20 about a base angle of 100, its
// weave phase at 80. The stand-in velocity routines set vx = pitch, vy = pitch / 2, vz = heading,
// and the stand-in sine answers its argument, with a degree factor of 1/16, so every value of the
// curve is worked out by hand:
//   weave at the sample: 80/16 = 5, 5*30 + 100 = 250, so 12 degrees of correction remain;
//   phase at the tick's end: 80 + 40 = 120, 120/16 = 7.5, pitch 7.5*30 + 100 = 325;
//   velocity at the sample (262, 131, 20), at the tick's end (325, 162.5, 20): change (63, 31.5, 0).
class HomingMotion : public PreviewFixture {
protected:
    HomingMotion() {
        const GuestMemory mem = ram.mem();
        object_ = projectile_record(kHomingShotSlot);
        work_ = kWorkBase + 0xA000;
        model_ = kModelBase + 0xA000;
        mem.set_s32(object_ + 0x94, 1);
        mem.set_u32(object_ + 0x98, work_);
        mem.set_u32(object_ + 0x74, model_);
        mem.set_f32(object_ + 0x9C, 1000.0f);
        mem.set_f32(object_ + 0xA0, 50.0f);
        mem.set_f32(object_ + 0xA4, -300.0f);
        mem.set_f32(work_ + 0x04, 20.0f);
        mem.set_f32(work_ + 0x0C, 262.0f);
        mem.set_f32(work_ + 0x10, 7.0f);
        mem.set_f32(work_ + 0x14, 8.0f);
        mem.set_f32(work_ + 0x18, 9.0f);
        mem.set_f32(work_ + 0x58, 100.0f);
        mem.set_s16(work_ + 0x36, 80);
        mem.set_f64(s3::kHomingWeaveRadians, 0.0625);
        register_model(model_, 400);
        ctx.r[reg::sp] = guest_sext32(kHomingStack);

        test_support::add_guest_function(s3::fn::velm_work_set_velocity_from_angles,
                                         [this](std::uint8_t* rdram, guest_context* c) {
                                             const GuestMemory m{rdram};
                                             const auto w = static_cast<std::uint32_t>(c->r[reg::a0]);
                                             m.set_f32(w + 0x10, m.f32(w + 0x0C));
                                             m.set_f32(w + 0x18, m.f32(w + 0x04));
                                             // Its frame below sp, as a compiled routine leaves it.
                                             m.set_u32(static_cast<std::uint32_t>(c->r[reg::sp]) - 16, w);
                                             ++velocity_runs_;
                                         });
        test_support::add_guest_function(s3::fn::velm_work_set_vertical_velocity_from_pitch,
                                         [](std::uint8_t* rdram, guest_context* c) {
                                             const GuestMemory m{rdram};
                                             const auto w = static_cast<std::uint32_t>(c->r[reg::a0]);
                                             m.set_f32(w + 0x14, m.f32(w + 0x0C) * 0.5f);
                                         });
        test_support::add_guest_function(s0::fn::velm_sinf,
                                         [](std::uint8_t*, guest_context* c) { c->f[0].fl = c->f[12].fl; });
    }

    // The motion hook as the routine calls it at the slice's start.
    void move() {
        ctx.r[reg::a0] = guest_sext32(object_);
        ctx.r[reg::a1] = guest_sext32(work_);
        native_preview_homing_motion(ram.rdram(), &ctx);
    }

    float field(std::int32_t which) {
        ctx.r[reg::a0] = guest_sext32(object_);
        return native_preview_homing_sample_field(ram.rdram(), &ctx, which);
    }

    std::array<std::uint32_t, 3> position() const {
        const GuestMemory mem = ram.mem();
        return {mem.u32(object_ + 0x9C), mem.u32(object_ + 0xA0), mem.u32(object_ + 0xA4)};
    }

    std::array<std::uint32_t, 3> velocity() const {
        const GuestMemory mem = ram.mem();
        return {mem.u32(work_ + 0x10), mem.u32(work_ + 0x14), mem.u32(work_ + 0x18)};
    }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
    std::uint32_t model_ = 0;
    int velocity_runs_ = 0;  // calls of the stand-in velocity routine
};

TEST_F(HomingMotion, TheTickInTwoHalvesFollowsTheCurveAndEndsOnTheGamesStep) {
    {
        const ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 7, 0}};
        move();
        // p + 0.5 v - 0.125 a: 1000 + 131 - 7.875, 50 + 65.5 - 3.9375, -300 + 10.
        EXPECT_EQ(position(), (std::array{word_of(1123.125f), word_of(111.5625f), word_of(-290.0f)}));
        EXPECT_EQ(velocity(), (std::array{word_of(7.0f), word_of(8.0f), word_of(9.0f)}));
        EXPECT_EQ(ram.mem().f32(work_ + 0x0C), 262.0f);
        native_preview_homing_commit(ram.rdram(), object_);
    }
    EXPECT_EQ(velocity_runs_, 2);
    {
        const ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 7, 1'500'000'000}};
        move();
        // At the tick's end the shot stands at p + v with the velocity the game's tick leaves.
        EXPECT_EQ(position(), (std::array{word_of(1262.0f), word_of(181.0f), word_of(-280.0f)}));
        EXPECT_EQ(velocity(), (std::array{word_of(262.0f), word_of(131.0f), word_of(20.0f)}));
        native_preview_homing_commit(ram.rdram(), object_);
    }
    EXPECT_EQ(velocity_runs_, 2) << "the second half reuses the tick's sample";
}

TEST_F(HomingMotion, ASampleMadeMidTickCountsFromItsOwnInstant) {
    // A two-field tick entered at its middle: the phase moves by 20 to 100, 100/16 = 6.25, pitch
    // 287.5 at the end; the shot covers half its velocity, 1000 + 131, with no curve left.
    const ContinuousSimulationScope scope{{1'000'000'000, kTwoFieldTick, 3, 1'000'000'000}};
    move();
    EXPECT_EQ(position(), (std::array{word_of(1131.0f), word_of(115.5f), word_of(-290.0f)}));
    EXPECT_EQ(field(5), 100.0f);
}

TEST_F(HomingMotion, FieldsReadTheSampleOfTheSlice) {
    const ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 7, 0}};
    move();
    struct FieldCase {
        std::int32_t field;
        float value;  // by hand from the fixture's curve
    };
    const FieldCase cases[] = {
        {0, 1262.0f}, {1, 181.0f}, {2, -280.0f},  // p + v: the end of the tick
        {3, 20.0f},                               // work +0x04 at the sample
        {4, 100.0f},                              // the base angle at the sample
        {5, 106.0f},                              // half the tick gone: 100 + 0.5 * 12
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(word_of(field(c.field)), word_of(c.value));
    }
    for (const std::int32_t bad : {6, -1}) {
        EXPECT_THROW(
            {
                try {
                    field(bad);
                } catch (const std::logic_error& e) {
                    EXPECT_STREQ(e.what(), "Invalid homing sample field");
                    throw;
                }
            },
            std::logic_error);
    }
}

TEST_F(HomingMotion, TheCorrectionRunsOutAtTheTicksEnd) {
    const ContinuousSimulationScope scope{{kThreeFieldTick, kThreeFieldTick, 7, 0}};
    move();
    EXPECT_EQ(word_of(field(5)), word_of(100.0f));
}

TEST_F(HomingMotion, TargetSearchSeesTheEndPositionAndLeavesTheShotAsItWas) {
    const ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 7, 0}};
    move();
    const std::array<std::uint32_t, 3> before = position();
    ram.mem().set_f32(work_ + 0x04, 33.0f);  // the game's turn has moved the angle since
    std::array<float, 4> seen{};
    test_support::add_guest_function(s3::fn::velm_homing_find_target, [&](std::uint8_t* rdram, guest_context* c) {
        const GuestMemory m{rdram};
        const auto shot = static_cast<std::uint32_t>(c->r[reg::a0]);
        seen = {m.f32(shot + 0x9C), m.f32(shot + 0xA0), m.f32(shot + 0xA4), m.f32(work_ + 0x04)};
        c->r[reg::v0] = guest_sext32(kHomingTarget);
    });
    ctx.r[reg::a0] = guest_sext32(object_);
    EXPECT_EQ(native_preview_homing_target_search(ram.rdram(), &ctx), kHomingTarget);
    EXPECT_EQ(seen, (std::array{1262.0f, 181.0f, -280.0f, 20.0f}));
    EXPECT_EQ(position(), before);
    EXPECT_EQ(ram.mem().f32(work_ + 0x04), 33.0f);
}

TEST_F(HomingMotion, ASearchThatThrowsStillRestoresTheShot) {
    const ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 7, 0}};
    move();
    const std::array<std::uint32_t, 3> before = position();
    test_support::add_guest_function(s3::fn::velm_homing_find_target,
                                     [](std::uint8_t*, guest_context*) { throw std::runtime_error("search failed"); });
    ctx.r[reg::a0] = guest_sext32(object_);
    EXPECT_THROW(native_preview_homing_target_search(ram.rdram(), &ctx), std::runtime_error);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(ram.mem().f32(work_ + 0x04), 20.0f);
}

TEST_F(HomingMotion, TheSampleIsMadeAnewWhenTheShotDoesNotContinue) {
    struct ContinueCase {
        const char* name;
        std::uint64_t tick_index;  // of the second slice
        std::uint64_t offset;      // of the second slice
        float moved_x;             // written between the slices, as the game would; 0 for none
        int runs;                  // velocity routine calls over both slices
    };
    const ContinueCase cases[] = {
        {"continuing", 7, 1'000'000'000, 0.0f, 2},
        {"moved by the game", 7, 1'000'000'000, 5.0f, 4},
        {"a new tick", 8, 0, 0.0f, 4},
        {"not where the last slice ended", 7, 2'000'000'000, 0.0f, 4},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.name);
        velocity_runs_ = 0;
        velm::native_model::native_model_simulation().records[model_].motion_owners.clear();
        {
            const ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 7, 0}};
            move();
            native_preview_homing_commit(ram.rdram(), object_);
        }
        if (c.moved_x != 0.0f) {
            ram.mem().set_f32(object_ + 0x9C, c.moved_x);
        }
        const ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, c.tick_index, c.offset}};
        move();
        EXPECT_EQ(velocity_runs_, c.runs);
    }
}

TEST_F(HomingMotion, HooksOutsideTheirPreconditionsThrow) {
    const auto message_of = [](const auto& run) -> std::string {
        try {
            run();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "no throw";
    };
    EXPECT_EQ(message_of([&] { move(); }), "Homing motion outside native interval");
    const ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 7, 0}};
    EXPECT_EQ(message_of([&] { field(0); }), "Missing homing source sample");
    ctx.r[reg::a0] = guest_sext32(object_);
    EXPECT_EQ(message_of([&] { native_preview_homing_target_search(ram.rdram(), &ctx); }),
              "Missing homing source sample");
}

TEST_F(HomingMotion, TheSampleRunsTheWeaveToTheTicksEnd) {
    struct SampleCase {
        const char* name;
        velm::native_time::SimulationSlice timing;
        std::array<float, 3> change;  // by hand: end pitch 325 (phase +40) or 287.5 (phase +20)
    };
    const SampleCase cases[] = {
        {"made at the tick's start", {1'000'000'000, kThreeFieldTick, 7, 0}, {63.0f, 31.5f, 0.0f}},
        {"made at the middle", {1'000'000'000, kTwoFieldTick, 7, 1'000'000'000}, {25.5f, 12.75f, 0.0f}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const velm::native_time::SourceMotionSample s =
            native_preview_homing_sample(ram.rdram(), object_, work_, &ctx, c.timing);
        EXPECT_EQ((std::array{s.x, s.y, s.z}), (std::array{1000.0f, 50.0f, -300.0f}));
        EXPECT_EQ((std::array{s.vx, s.vy, s.vz}), (std::array{262.0f, 131.0f, 20.0f}));
        EXPECT_EQ((std::array{s.ax, s.ay, s.az}), c.change);
        EXPECT_EQ((std::array{s.pitch, s.heading, s.phase, s.heading_error}),
                  (std::array{20.0f, 100.0f, 80.0f, 12.0f}));
        // The flown pitch is the game's again; the velocity is the one set from it.
        EXPECT_EQ(ram.mem().f32(work_ + 0x0C), 262.0f);
        EXPECT_EQ(velocity(), (std::array{word_of(262.0f), word_of(131.0f), word_of(20.0f)}));
    }
}

TEST_F(HomingMotion, TheSampleLeavesGuestRamAsTheGamesVelocityStepWould) {
    // With the velocity words already at the velocity set from the tick-start angles, nothing in
    // the whole of guest RAM may differ after the side run.
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 0x10, 262.0f);
    mem.set_f32(work_ + 0x14, 131.0f);
    mem.set_f32(work_ + 0x18, 20.0f);
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, 0x800000);
    native_preview_homing_sample(ram.rdram(), object_, work_, &ctx, {1'000'000'000, kThreeFieldTick, 7, 0});
    EXPECT_TRUE(ram.read_bytes(0x80000000, 0x800000) == before);
}

TEST_F(HomingMotion, ASampleRefusesAStackOutsideGuestRam) {
    ctx.r[reg::sp] = guest_sext32(0x80000800);
    const std::vector<std::uint8_t> before = ram.read_bytes(work_, 0x100);
    EXPECT_THROW(
        native_preview_homing_sample(ram.rdram(), object_, work_, &ctx, {1'000'000'000, kThreeFieldTick, 7, 0}),
        std::logic_error);
    EXPECT_EQ(ram.read_bytes(work_, 0x100), before);
    EXPECT_EQ(velocity_runs_, 0);
}

TEST(HomingAngleWrap, WrapsIntoAFullTurn) {
    const std::array<std::pair<float, float>, 4> cases{
        {{-30.0f, 330.0f}, {720.0f, 0.0f}, {370.5f, 10.5f}, {45.0f, 45.0f}}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(word_of(native_preview_angle_wrap(in)), word_of(out)) << in;
    }
}

}  // namespace
}  // namespace preview_test
