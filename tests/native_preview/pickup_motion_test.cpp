// A collected pickup moves continuously inside the tick and ends it exactly on the game's own step.
#include "native/preview/pickup_motion.h"

#include "native/preview/call_site_hook.h"
#include "native/preview/snapshot_records.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include "native/per_tick_hooks.h"

#include "game/section03/object_motion.h"
#include "runtime/guest_function_lookup.h"

#include <bit>
#include <cmath>

namespace preview_test {
namespace {

constexpr std::uint32_t kPickupSlot = 6;
constexpr std::uint32_t kStackPointer = 0x80200000;

class CollectedPickup : public PreviewFixture {
protected:
    CollectedPickup() {
        begin();
        object_ = make_object(kPickupSlot, 111, 0x801EC938, 10);
        work_ = ram.mem().u32(object_ + 0x98);
        const GuestMemory mem = ram.mem();
        mem.set_u32(s3::object_kind_address(111) + 8, 0x801EC91C);
        mem.set_u8(work_ + 0x28, 1);
        mem.set_f32(object_ + 0x10, 350.0f);
        mem.set_f32(work_ + 0x58, 1.0f);
        mem.set_f32(work_ + 0x14, 40.0f);
        mem.set_f32(work_ + 0x1C, 4.0f);
        mem.set_f32(object_ + 0xA0, 100.0f);
        mem.set_u32(s3::kCurrentObject, object_);
        mem.set_u32(s3::kCurrentWork, work_);
        ctx.r[reg::sp] = guest_sext32(kStackPointer);
        // The game's fall step: the speed loses the gravity, down to -48; nothing to land on.
        test_support::add_guest_function(s3::fn::velm_object_fall_and_land, [](std::uint8_t* rdram, guest_context* c) {
            const GuestMemory m{rdram};
            const std::uint32_t work = m.u32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x98);
            m.set_f32(work + 0x14, std::max(m.f32(work + 0x14) - m.f32(work + 0x1C), -48.0f));
            m.set_u32(0x800DACB8, 0x5A5A5A5A);
            c->r[reg::v0] = 0;
        });
    }

    int site(std::uint32_t key) { return native_pickup_motion_site(ram.rdram(), &ctx, key); }

    // The game's state-10 steps and the object update's height step, calling the sites as the
    // translated code does and doing its own work where a site answers 0.
    void run_state(bool in_slice) {
        const GuestMemory mem = ram.mem();
        site(0x801EC6F4);
        if (site(0x801EC704) == 0) {
            ctx.f[0].fl = std::fmod(mem.f32(object_ + 0x10) + 20.0f, 360.0f);
        }
        mem.set_f32(object_ + 0x10, ctx.f[0].fl);
        // The call's arguments stand in their registers when the site is reached.
        ctx.r[reg::a0] = guest_sext32(object_);
        ctx.r[reg::a1] = ctx.r[reg::a2] = ctx.r[reg::a3] = 0;
        if (site(0x801EC72C) == 0) {
            get_function(s3::fn::velm_object_fall_and_land)(ram.rdram(), &ctx);
        }
        ctx.f[0].fl = mem.f32(work_ + 0x14);
        site(0x801EC740);
        if (0.0f >= ctx.f[0].fl) {
            ctx.f[0].d = mem.f32(work_ + 0x58);
            ctx.f[2].d = 0.125;
            if (site(0x801EC764) == 0) {
                ctx.f[0].d -= ctx.f[2].d;
            }
            mem.set_f32(work_ + 0x58, static_cast<float>(ctx.f[0].d));
        }
        site(0x801EC79C);
        site(0x801EC7B8);
        ctx.f[0].fl = mem.f32(object_ + 0xA0);
        ctx.f[2].fl = mem.f32(work_ + 0x14);
        if (in_slice && site(0x801E8E10) == 0) {
            ctx.f[2].fl =
                velm::native_time::velm_native_slice_increment(ctx.f[2].fl, static_cast<std::int32_t>(work_ + 0x14));
        }
        mem.set_f32(object_ + 0xA0, ctx.f[0].fl + ctx.f[2].fl);
    }

    void run_slice(const SimulationSlice& slice) {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        run_state(true);
    }

    std::uint32_t f(std::uint32_t address) const { return ram.mem().u32(address); }
    static std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(CollectedPickup, SlicesMoveAlongTheTickAndTheLastEndsOnTheGamesStep) {
    struct Seen {
        float heading, vy, height;
    };
    // By a script of each step in double, rounded to f32: H = 1/3 and 2/3 of the tick.
    const Seen expected[] = {
        {356.6666564941406f, 38.66666793823242f, 112.44444274902344f},
        {3.3333332538604736f, 37.33333206176758f, 124.44444274902344f},
        // The game's own tick: 350 + 20 wrapped, 40 - 4, 100 + 36.
        {10.0f, 36.0f, 136.0f},
    };
    const std::vector<std::uint8_t> collision = ram.read_bytes(0x800DACB8, 60);
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        run_slice({1'000'000'000, kThreeFieldTick, 2, 1'000'000'000 * i});
        EXPECT_EQ(f(object_ + 0x10), bits(expected[i].heading));
        EXPECT_EQ(f(work_ + 0x14), bits(expected[i].vy));
        EXPECT_EQ(f(object_ + 0xA0), bits(expected[i].height));
        EXPECT_EQ(f(work_ + 0x58), bits(1.0f));
    }
    // The preview's fall ran only on the side: the game's own pass takes the step.
    EXPECT_EQ(ram.read_bytes(0x800DACB8, 60), collision);
}

// The preview's ticks need not fall on the game's: whether the game's tick comes a third of the way
// into the preview's tick, or after slices past its end, the game's own pass puts the game's values
// back and its step gives exactly what the preview-off game does, never an interpolated value.
TEST_F(CollectedPickup, TheGamesOwnPassStepsFromTheGamesValuesWhereverTheSlicesStopped) {
    struct Case {
        const char* what;
        std::uint64_t slices;  // slices of a third of a tick before the game's tick
    };
    for (const Case& c : {Case{"a third of the way", 1}, Case{"a tick and a third on", 4}}) {
        SCOPED_TRACE(c.what);
        const GuestMemory mem = ram.mem();
        mem.set_f32(object_ + 0x10, 350.0f);
        mem.set_f32(work_ + 0x14, 40.0f);
        mem.set_f32(object_ + 0xA0, 100.0f);
        for (std::uint64_t i = 0; i < c.slices; ++i) {
            run_slice({1'000'000'000, kThreeFieldTick, 2 + i / 3, 1'000'000'000 * (i % 3)});
        }
        if (c.slices > 3) {
            // Past the step's end the pickup waits there for the game.
            EXPECT_EQ(f(object_ + 0x10), bits(10.0f));
            EXPECT_EQ(f(work_ + 0x14), bits(36.0f));
            EXPECT_EQ(f(object_ + 0xA0), bits(136.0f));
        }
        ++velm::native_preview::snapshot_tables().objects_update_count;
        native_pickup_motion_settle(ram.rdram(), object_, kPickupSlot);
        run_state(false);
        EXPECT_EQ(f(object_ + 0x10), bits(10.0f));
        EXPECT_EQ(f(work_ + 0x14), bits(36.0f));
        EXPECT_EQ(f(object_ + 0xA0), bits(136.0f));
        EXPECT_FALSE(pickup_motion_records()[kPickupSlot].active);
    }
}

// What the game itself wrote meanwhile is its own: the settle leaves it.
TEST_F(CollectedPickup, TheSettleLeavesValuesTheGameChanged) {
    run_slice({1'000'000'000, kThreeFieldTick, 2, 0});
    ram.mem().set_f32(work_ + 0x14, 7.0f);
    native_pickup_motion_settle(ram.rdram(), object_, kPickupSlot);
    EXPECT_EQ(f(work_ + 0x14), bits(7.0f));
    EXPECT_EQ(f(object_ + 0x10), bits(356.6666564941406f));
    EXPECT_FALSE(pickup_motion_records()[kPickupSlot].active);
}

// The release is the game's own pass's: inside a slice, even the tick's last, the destruction
// test is skipped.
TEST_F(CollectedPickup, NoSliceLetsTheGameReleaseThePickup) {
    for (const std::uint64_t offset : {0ull, 2'000'000'000ull}) {
        SCOPED_TRACE(offset);
        run_slice({1'000'000'000, kThreeFieldTick, 2, offset});
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 2, offset}};
        site(0x801EC6F4);
        EXPECT_EQ(site(0x801EC79C), 1);
    }
}

TEST_F(CollectedPickup, TheGamesOwnTickIsWhatTheSlicesReach) {
    run_state(false);
    EXPECT_EQ(f(object_ + 0x10), bits(10.0f));
    EXPECT_EQ(f(work_ + 0x14), bits(36.0f));
    EXPECT_EQ(f(object_ + 0xA0), bits(136.0f));
}

TEST_F(CollectedPickup, ASettleQueryLeavesGuestMemoryAsItWas) {
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, 0x800000);
    const PickupSettle settle = native_pickup_settle_query(ram.rdram(), &ctx, object_, work_, 50.0f, -47.0f, 0);
    EXPECT_EQ(bits(settle.vertical_speed), bits(-48.0f));
    EXPECT_FALSE(settle.result_nonzero);
    EXPECT_TRUE(ram.read_bytes(0x80000000, 0x800000) == before);
    ctx.r[reg::sp] = guest_sext32(0x80000FF8);
    EXPECT_THROW_MESSAGE(native_pickup_settle_query(ram.rdram(), &ctx, object_, work_, 50.0f, -47.0f, 0),
                         std::logic_error, "Invalid pickup settle query stack");
}

TEST_F(CollectedPickup, SitesAfterTheCaptureNeedItsRecord) {
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 2, 0}};
    EXPECT_EQ(site(0x801E8E10), 0);
    EXPECT_THROW_MESSAGE(site(0x801EC704), std::logic_error, "Stale pickup motion period");
    ram.mem().set_s32(object_ + 0x94, 9);
    EXPECT_THROW_MESSAGE(site(0x801EC6F4), std::logic_error, "Invalid collected pickup motion identity");
    EXPECT_EQ(site(0x801E8E10), 0);
}

// A collected pickup is released by its routine's last tick; the preview retires its record only
// in the slice that ends that tick, and a release it did not see coming is a fault.
TEST_F(CollectedPickup, ItsReleaseRetiresTheRecordOnlyInTheTicksLastSlice) {
    const auto exit_site = [&] { return native_preview_call_site_hook(ram.rdram(), &ctx, 0x801EC7B8); };
    const auto release = [&] {
        ram.mem().set_s32(object_ + 0x94, 0);
        ram.mem().set_u32(object_ + 0x98, 0);
        ram.mem().set_u32(object_ + 0x74, 0xFFFFFFFF);
    };
    run_slice({1'000'000'000, kThreeFieldTick, 2, 0});
    release();
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 2, 1'000'000'000}};
        EXPECT_THROW_MESSAGE(exit_site(), std::logic_error, "Unreviewed pickup retirement continuation");
    }
    EXPECT_TRUE(pickup_motion_records()[kPickupSlot].active);
    PickupMotionRecord& record = pickup_motion_records()[kPickupSlot];
    record.last_slice_end = 2'000'000'000;  // as the slice before the tick's last leaves it
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 2, 2'000'000'000}};
    EXPECT_EQ(exit_site(), 0);
    EXPECT_FALSE(record.active);
}

TEST_F(CollectedPickup, OutsideASliceEverySiteLeavesTheGameItsCode) {
    for (const std::uint32_t key : {0x801EC6F4u, 0x801EC704u, 0x801EC72Cu, 0x801EC764u, 0x801E8E10u}) {
        EXPECT_EQ(site(key), 0);
    }
}

}  // namespace
}  // namespace preview_test
