// The pickups' per-tick routines answered at their entries in the preview's native pass, through
// the call-site hook. The section-0 angle, sine and cosine routines and the game's wander and
// settle steps are stand-ins that record what they were given.
#include "native/preview/call_site_hook.h"

#include "../native/throws_message.h"
#include "native/preview/object_births.h"
#include "native/preview/snapshot_records.h"
#include "preview_fixture.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"

#include <bit>
#include <cmath>
#include <vector>

namespace preview_test {
namespace pickup_object_sites_test {

constexpr std::uint32_t kGate = 0x801E8C9C;
constexpr std::uint32_t kIdleTurn = 0x801EBAB4;
constexpr std::uint32_t kCarried = 0x801EBAD4;
constexpr std::uint32_t kScatter = 0x801EBCC0;
constexpr std::uint32_t kReveal = 0x801EBEDC;
constexpr std::uint32_t kRise = 0x801EBFC8;
constexpr std::uint32_t kShrink = 0x801EC0D0;
constexpr std::uint32_t kSpin = 0x801EC194;
constexpr std::uint32_t kArc = 0x801EC2A8;
constexpr std::uint32_t kPickupRoutine = 0x801EC938;
constexpr std::uint32_t kPickupContact = 0x801EC91C;
constexpr std::uint32_t kStack = 0x80200000;
constexpr std::uint64_t kField = 1'000'000'000;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class PickupObjectSites : public PreviewFixture {
protected:
    PickupObjectSites() {
        begin(2);
        preview_state().objects_pass = true;
        ctx.r[reg::sp] = guest_sext32(kStack);
        // The angle step the game's routines call: f12 + f14, recorded.
        test_support::add_guest_function(s0::fn::velm_angle_add_wrap360, [this](std::uint8_t*, guest_context* c) {
            turns.push_back(guest_fpr_s(c, 14));
            guest_set_fpr_s(c, 0, guest_fpr_s(c, 12) + guest_fpr_s(c, 14));
        });
        test_support::add_guest_function(s0::fn::velm_sinf, [this](std::uint8_t*, guest_context* c) {
            sines.push_back(guest_fpr_s(c, 12));
            guest_set_fpr_s(c, 0, 0.25f);
        });
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }

    std::uint32_t pickup(std::uint32_t slot, std::int32_t state) {
        const std::uint32_t object = make_object(slot, 111, kPickupRoutine, state);
        ram.mem().set_u32(s3::object_kind_address(111) + 8, kPickupContact);
        work_ = ram.mem().u32(object + 0x98);
        ram.mem().set_u8(work_ + 0x28, 1);
        ram.mem().set_s16(work_ + 0x7C, -1);
        ram.mem().set_u32(s3::kCurrentObject, object);
        ram.mem().set_u32(s3::kCurrentWork, work_);
        ctx.r[reg::a0] = guest_sext32(object);
        return object;
    }
    static SimulationSlice slice(std::uint64_t offset, std::uint64_t duration = kField) {
        return {duration, kTwoFieldTick, 4, offset};
    }
    float f(std::uint32_t address) const { return ram.mem().f32(address); }

    std::uint32_t work_ = 0;
    std::vector<float> turns;
    std::vector<float> sines;
};

// The scatter walk moves the work words from their tick-start values to the wander step's forecast
// along the tick: half-way at u = 1/2, exactly the forecast in the slice that ends the tick.
TEST_F(PickupObjectSites, AScatteringPickupReachesTheForecastAtTheTicksEnd) {
    const std::uint32_t object = pickup(5, 3);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 0x00, 4.0f);
    mem.set_f32(work_ + 0x10, 6.0f);
    mem.set_f32(work_ + 0x18, -8.0f);
    mem.set_f32(object + 0x10, 30.0f);
    test_support::add_guest_function(s3::fn::velm_object_wander_step, [](std::uint8_t* rdram, guest_context* c) {
        const GuestMemory m{rdram};
        const std::uint32_t work = m.u32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x98);
        m.set_f32(work + 0x00, 2.0f);
        m.set_f32(work + 0x10, 0.0f);
        m.set_f32(work + 0x18, -4.0f);
    });
    {
        const InSlice first{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        EXPECT_EQ(hook(kScatter), 1);
        EXPECT_EQ(f(work_ + 0x00), 3.0f);
        EXPECT_EQ(f(work_ + 0x10), 3.0f);
        EXPECT_EQ(f(work_ + 0x18), -6.0f);
        EXPECT_EQ(f(object + 0x10), 32.5f) << "30 turned by 5 x 1/2";
        EXPECT_EQ(hook(0x801E8E7C), 0);
        native_preview_end_object_scopes();
    }
    const InSlice last{slice(kField)};
    ASSERT_EQ(hook(kGate), 0);
    EXPECT_EQ(hook(kScatter), 1);
    EXPECT_EQ(bits(f(work_ + 0x00)), bits(2.0f));
    EXPECT_EQ(bits(f(work_ + 0x10)), bits(0.0f));
    EXPECT_EQ(bits(f(work_ + 0x18)), bits(-4.0f));
    EXPECT_EQ(turns, (std::vector<float>{2.5f, 5.0f})) << "always from the tick-start angle";
    native_preview_end_object_scopes();
}

// A released pickup falls towards the settle query's answer; a floor hit (flag set) settles it at 0.
TEST_F(PickupObjectSites, AReleasedPickupFallsTowardsTheSettleAnswer) {
    struct Case {
        const char* name;
        std::uint32_t flag;
        float settle;
        float speed;
    };
    const Case cases[] = {
        {"falling", 0, -6.0f, -4.0f},  // -2 + (-6 + 2) x 1/2
        {"on the floor", 1, 0.0f, -1.0f},
    };
    std::uint32_t slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pickup(++slot, 2);
        const GuestMemory mem = ram.mem();
        mem.set_s16(work_ + 0x34, 1);
        mem.set_f32(work_ + 0x1C, 2.0f);
        mem.set_f32(work_ + 0x14, -2.0f);
        const std::uint32_t flag = c.flag;
        test_support::add_guest_function(
            s3::fn::velm_object_fall_and_land, [flag](std::uint8_t* rdram, guest_context* g) {
                const GuestMemory m{rdram};
                const std::uint32_t work = m.u32(static_cast<std::uint32_t>(g->r[reg::a0]) + 0x98);
                m.set_f32(work + 0x14, m.f32(work + 0x14) - 4.0f);
                g->r[reg::v0] = flag;
            });
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        EXPECT_EQ(hook(kCarried), 1);
        EXPECT_EQ(snapshot_tables().attached[slot].settle_speed, c.settle);
        EXPECT_EQ(bits(f(work_ + 0x14)), bits(c.speed));
        native_preview_end_object_scopes();
    }
}

// On a flash parent the game's own step runs on the side with time hidden; the matrix it builds
// below the stack pointer is put back, and a stack pointer too low for it is refused.
TEST_F(PickupObjectSites, AnAttachedPickupRunsTheGamesStepOnTheSideBelowAGuestStack) {
    const std::uint32_t parent = make_object(19, 130, 0x801ED898, 10);
    ram.mem().set_u32(s3::object_kind_address(130) + 8, 0x801ED4A4);
    ram.mem().set_u8(ram.mem().u32(parent + 0x98) + 0x28, 1);
    pickup(20, 2);
    ram.mem().set_s16(work_ + 0x7C, 30 + 19);
    bool hidden = false;
    test_support::add_guest_function(
        s3::fn::velm_pickup_state_carried, [&hidden](std::uint8_t* rdram, guest_context* c) {
            hidden = velm::native_time::native_time_current_slice() == nullptr;
            GuestMemory{rdram}.set_u32(static_cast<std::uint32_t>(c->r[reg::sp]) - 320, 0xABABABAB);
        });
    const InSlice in{slice(0)};
    ASSERT_EQ(hook(kGate), 0);
    ASSERT_EQ(snapshot_tables().attached[20].parent, parent);
    EXPECT_EQ(hook(kCarried), 1);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ram.mem().u32(kStack - 320), 0u) << "the matrix area is put back";
    ctx.r[reg::sp] = guest_sext32(0x8000027C);
    EXPECT_THROW_MESSAGE(hook(kCarried), std::logic_error, "Invalid pickup attachment matrix stack");
    // Another flash takes the pickup over.
    ram.mem().set_u8(ram.mem().u32(make_object(18, 130, 0x801ED898, 10) + 0x98) + 0x28, 1);
    ram.mem().set_u32(s3::kCurrentObject, world_object_record(20));
    ram.mem().set_s16(work_ + 0x7C, 30 + 18);
    EXPECT_THROW_MESSAGE(hook(kCarried), std::logic_error, "Changed Native pickup attachment parent");
    native_preview_end_object_scopes();
}

// The spin turns along the tick; below a rate of 35 it speeds up, from 35 on it shrinks.
TEST_F(PickupObjectSites, TheSpinSpeedsUpBelowThirtyFiveAndShrinksFromThere) {
    ram.mem().set_f64(0x802116B8, 1.0);
    ram.mem().set_f64(0x802116C0, 0.25);
    struct Case {
        const char* name;
        float rate;
        float rate_after;
        float scale_after;
    };
    const Case cases[] = {
        {"34.9", 34.9f, 35.4f, 0.5f},  // 34.9 + 1 x 1/2 in double, rounded
        {"35", 35.0f, 35.0f, 0.375f},  // 0.5 - 0.25 x 1/2
    };
    std::uint32_t scaled = 0;
    test_support::add_guest_function(s3::fn::velm_object_set_scale, [&scaled](std::uint8_t*, guest_context* g) {
        scaled = static_cast<std::uint32_t>(g->r[reg::a2]);
    });
    std::uint32_t slot = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = pickup(++slot, 7);
        ram.mem().set_f32(work_ + 0x58, c.rate);
        ram.mem().set_f32(work_ + 0x5C, 0.5f);
        scaled = 0;
        ram.mem().set_f32(object + 0x10, 10.0f);
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(kGate), 0);
        EXPECT_EQ(hook(kSpin), 1);
        EXPECT_EQ(bits(f(object + 0x10)), bits(static_cast<float>(10.0 + c.rate * 0.5)));
        EXPECT_EQ(bits(f(work_ + 0x58)), bits(c.rate_after));
        EXPECT_EQ(bits(f(work_ + 0x5C)), bits(c.scale_after));
        EXPECT_EQ(scaled, c.rate >= 35.0f ? bits(0.375f) : 0u);
        native_preview_end_object_scopes();
    }
}

// The shrink takes the tick's step part of the way; the rise leaves the height to the position step.
TEST_F(PickupObjectSites, TheShrinkScalesAlongTheTickAndTheRiseIsSkipped) {
    ram.mem().set_f64(s3::kShrinkStep, 0.75);
    const std::uint32_t object = pickup(40, 6);
    for (const std::uint32_t scale : {object + 0x18, object + 0x1C, object + 0x20, work_ + 0x30}) {
        ram.mem().set_f32(scale, 3.0f);
    }
    ram.mem().set_f32(work_ + 0x14, -1.0f);
    const InSlice in{slice(0)};
    ASSERT_EQ(hook(kGate), 0);
    EXPECT_EQ(hook(kShrink), 1);
    for (const std::uint32_t scale : {object + 0x18, object + 0x1C, object + 0x20, work_ + 0x30}) {
        EXPECT_EQ(bits(f(scale)), bits(2.625f)) << "3 - 0.75 x 1/2";
    }
    EXPECT_EQ(hook(kRise), 1);
}

// The reveal turns its counter by 5 a tick and scales the pickup by the sine of that angle.
TEST_F(PickupObjectSites, TheRevealScalesByTheSineOfItsAngleAlongTheTick) {
    ram.mem().set_f64(0x802116A8, 0.5);
    const std::uint32_t object = pickup(41, 4);
    ram.mem().set_s16(work_ + 0x34, 20);
    const InSlice in{slice(0)};
    ASSERT_EQ(hook(kGate), 0);
    EXPECT_EQ(hook(kReveal), 1);
    EXPECT_EQ(turns, std::vector<float>{2.5f});
    EXPECT_EQ(sines, std::vector<float>{11.25f}) << "(20 + 2.5) x 0.5";
    EXPECT_EQ(f(object + 0x18), 0.25f);
    EXPECT_EQ(f(object + 0x20), 0.25f);
}

// The arc, mode 1 turning by 3 a tick up to its limit on a circle of 300, mode 0 level by 5 a tick,
// rising, narrowing and growing. The sine and cosine stand-ins answer 0.25 and 0.5; the angle
// scales of the two modes differ.
class PickupArc : public PickupObjectSites {
protected:
    PickupArc() {
        test_support::add_guest_function(s0::fn::velm_cosf, [this](std::uint8_t*, guest_context* c) {
            cosines.push_back(guest_fpr_s(c, 12));
            guest_set_fpr_s(c, 0, 0.5f);
        });
        ram.mem().set_f64(0x802116C8, 0.25);
        ram.mem().set_f64(0x802116D0, 0.5);
        object_ = pickup(44, 8);
    }
    void arc(std::int16_t mode, std::int16_t start, std::int16_t limit) const {
        const std::int16_t parameters[][2] = {{0x34, mode}, {0x36, start}, {0x44, limit}, {0xBE, 10}, {0xC0, 80}};
        for (const auto& [offset, value] : parameters) {
            ram.mem().set_s16(work_ + static_cast<std::uint32_t>(offset), value);
        }
    }
    // The object update of one slice: the gate, the arc, the object's end.
    void update(std::uint64_t offset) {
        const InSlice in{slice(offset)};
        ASSERT_EQ(hook(kGate), 0);
        EXPECT_EQ(hook(kArc), 1);
        EXPECT_EQ(guest_fpr_s(&ctx, 0), 0.0f);
        EXPECT_EQ(hook(0x801E8E7C), 0);
        native_preview_end_object_scopes();
    }

    std::uint32_t object_ = 0;
    std::vector<float> cosines;
};

TEST_F(PickupArc, TurningItStopsAtItsLimitOnItsCircle) {
    arc(1, 40, 42);
    ram.mem().set_f32(object_ + 0xA0, 7.0f);
    update(0);
    update(kField);
    EXPECT_EQ(turns, (std::vector<float>{1.5f, 3.0f}));
    EXPECT_EQ(sines, (std::vector<float>{20.75f, 21.0f})) << "41.5, then the limit 42, by the turning scale";
    EXPECT_EQ(cosines, sines);
    EXPECT_EQ(f(object_ + 0x9C), 75.0f);
    EXPECT_EQ(f(object_ + 0xA4), 150.0f);
    EXPECT_EQ(f(object_ + 0xA0), 7.0f) << "a turning arc keeps its height";
}

TEST_F(PickupArc, LevelItRisesNarrowsAndGrows) {
    arc(0, 20, 30);
    update(0);
    EXPECT_EQ(turns, std::vector<float>{2.5f});
    EXPECT_EQ(sines, std::vector<float>{5.625f}) << "22.5 by the level scale";
    EXPECT_EQ(cosines, sines);
    EXPECT_EQ(f(object_ + 0x9C), 7.5f) << "10 - 10 x 0.25";
    EXPECT_EQ(f(object_ + 0xA4), 75.0f);
    EXPECT_EQ(f(object_ + 0xA0), 65.0f) << "(80 - 50) x 0.5 + 50";
    for (const std::uint32_t scale : {object_ + 0x18, object_ + 0x1C, object_ + 0x20}) {
        EXPECT_EQ(f(scale), 0.5f);
    }
}

// A resting pickup's idle turn answers the angle along the tick, and its record learns that angle
// as its latest sample.
TEST_F(PickupObjectSites, TheIdleTurnAnswersAlongTheTickAndTheRestingRecordLearnsIt) {
    const std::uint32_t object = pickup(42, 1);
    ram.mem().set_s16(work_ + 0x7C, 0);  // not hovering: at rest
    ram.mem().set_f32(object + 0x10, 100.0f);
    const InSlice in{slice(0)};
    ASSERT_EQ(hook(kGate), 0);
    EXPECT_EQ(hook(kIdleTurn), 1);
    EXPECT_EQ(guest_fpr_s(&ctx, 0), 102.0f) << "100 + 4 x 1/2";
    EXPECT_EQ(guest_fpr_s(&ctx, 14), 4.0f);
    const StationaryPickupRecord& record = snapshot_tables().stationary[42];
    EXPECT_EQ(record.latest.turn, bits(102.0f));
    EXPECT_EQ(record.last_refresh_end, kField);
    ram.mem().set_s32(object + 0x94, 3);
    EXPECT_THROW_MESSAGE(hook(kIdleTurn), std::logic_error, "Invalid stationary pickup idle turn");
}

// Every routine needs the record its state's capture made; outside the native pass or a slice the
// sites leave the routine to the game.
TEST_F(PickupObjectSites, ARoutineWithoutItsRecordIsAFaultOnlyInsideTheNativePass) {
    struct Case {
        std::uint32_t site;
        const char* message;
    };
    const Case cases[] = {
        {kCarried, "Missing Native pickup settle Source period"},
        {kScatter, "Missing Native scatter period"},
        {kReveal, "Missing Native pickup reveal Source period"},
        {kRise, "Invalid Native rising/shrinking pickup period"},
        {kShrink, "Invalid Native rising/shrinking pickup period"},
        {kSpin, "Missing Native pickup spin Source period"},
        {kArc, "Missing Native pickup arc Source period"},
    };
    pickup(43, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        {
            const InSlice in{slice(0)};
            EXPECT_THROW_MESSAGE(hook(c.site), std::logic_error, c.message);
        }
        EXPECT_EQ(hook(c.site), 0) << "no slice";
        preview_state().objects_pass = false;
        {
            const InSlice in{slice(0)};
            EXPECT_EQ(hook(c.site), 0) << "the game's own pass";
        }
        preview_state().objects_pass = true;
    }
}

}  // namespace pickup_object_sites_test
}  // namespace preview_test
