// Side runs learn what a game routine will produce by the end of the tick and leave guest memory
// exactly as it was, also when the routine throws.
#include "native/preview/scatter_forecast.h"
#include "native/preview/side_run_guard.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/pickup_states.h"

namespace preview_test {
namespace {

constexpr std::uint32_t kScatterSlot = 3;
constexpr std::uint32_t kStack = 0x80200000;
constexpr std::uint32_t kGroundResult = s0::collision::kGroundResult;

class SideRuns : public PreviewFixture {
protected:
    SideRuns() {
        begin();
        object_ = make_object(kScatterSlot, 111, 0x801EC938, 3);
        work_ = ram.mem().u32(object_ + 0x98);
        const GuestMemory mem = ram.mem();
        mem.set_f32(object_ + 0x10, 30.0f);
        mem.set_f32(object_ + 0x9C, 100.0f);
        mem.set_f32(object_ + 0xA0, 5.0f);
        mem.set_f32(work_ + 0x10, 2.0f);
        mem.set_u32(s0::kRandomState, 0x00012345);
        ctx.r[reg::sp] = guest_sext32(kStack);
        ctx.r[reg::a0] = guest_sext32(object_);
        preview_state().preview_slice = SimulationSlice{1'000, kThreeFieldTick, 4, 0};
        native_pickup_state3_capture(ram.rdram(), object_, work_, ram.mem().u32(object_ + 0x74), kScatterSlot, 10);
        preview_state().preview_slice.reset();
        // The preview's in-between values, which the forecast must not start from.
        mem.set_f32(object_ + 0x10, 31.5f);
        mem.set_f32(object_ + 0x9C, 101.0f);
        mem.set_f32(object_ + 0xA0, 5.5f);
    }

    // A wander step that writes every area the game's step writes: the random state, the stack,
    // the ground result, the move guard flags and the pickup's records.
    void wander_step(bool then_throw) {
        test_support::add_guest_function(
            s3::fn::velm_object_wander_step, [this, then_throw](std::uint8_t* rdram, guest_context* c) {
                const GuestMemory mem{rdram};
                const auto object = static_cast<std::uint32_t>(c->r[reg::a0]);
                const std::uint32_t work = mem.u32(object + 0x98);
                started_at.push_back(mem.f32(object + 0x10));
                const std::uint32_t random = mem.u32(s0::kRandomState) * 1103515245u + 12345u;
                mem.set_u32(s0::kRandomState, random);
                mem.set_f32(object + 0x10, mem.f32(object + 0x10) + static_cast<float>(random % 7));
                mem.set_f32(object + 0x9C, mem.f32(object + 0x9C) + mem.f32(work + 0x10));
                mem.set_s16(work + 0x34, 4);
                mem.set_s32(object + 0x94, 4);
                const auto sp = static_cast<std::uint32_t>(c->r[reg::sp]);
                mem.set_u32(sp - 4096, 0xDEADBEEF);
                mem.set_u32(sp + 28, 0xFEEDFACE);
                mem.set_u32(kGroundResult + 56, random);
                mem.set_u32(s3::kMoveGuardFlags, 7);
                c->r[reg::s0] = 99;
                if (then_throw) {
                    throw std::domain_error("Unreviewed wall");
                }
            });
    }

    const PickupScatterSnapshot& record() const { return snapshot_tables().scatter[kScatterSlot]; }
    std::vector<std::uint8_t> game_ram() const { return ram.read_bytes(0x80000000, 0x800000); }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
    std::vector<float> started_at;
};

TEST_F(SideRuns, TwoForecastsInARowAgreeAndLeaveGuestMemoryAndRegistersAlone) {
    wander_step(false);
    const std::vector<std::uint8_t> before = game_ram();
    const guest_context registers = ctx;
    const ScatterForecast first = native_scatter_forecast(ram.rdram(), &ctx, record());
    const ScatterForecast second = native_scatter_forecast(ram.rdram(), &ctx, record());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(game_ram() == before);
    EXPECT_TRUE(guest_registers_equal(registers, ctx));
    // Both started from the tick-start heading, not the preview's.
    EXPECT_EQ(started_at, (std::vector<float>{30.0f, 30.0f}));
    // 0x12345 × 1103515245 + 12345 = 0x25993A9A (mod 2^32); % 7 = 1: heading 31.
    EXPECT_EQ(first.heading, std::bit_cast<std::uint32_t>(31.0f));
    EXPECT_EQ(first.x, std::bit_cast<std::uint32_t>(102.0f));
    EXPECT_EQ(first.y, std::bit_cast<std::uint32_t>(5.0f));
    EXPECT_EQ(first.state, 4u);
    EXPECT_EQ(first.work_34, 4);
}

TEST_F(SideRuns, ARoutineThatThrowsLeavesGuestMemoryAsItWas) {
    wander_step(true);
    const std::vector<std::uint8_t> before = game_ram();
    EXPECT_THROW(native_scatter_forecast(ram.rdram(), &ctx, record()), std::domain_error);
    EXPECT_TRUE(game_ram() == before);
}

TEST_F(SideRuns, ABadStackOrRecordIsRefusedBeforeAnythingIsWritten) {
    wander_step(false);
    const std::vector<std::uint8_t> before = game_ram();
    for (const std::uint32_t sp : {0x80000800u, 0x80200004u, 0x807FFFF8u}) {
        SCOPED_TRACE(sp);
        ctx.r[reg::sp] = guest_sext32(sp);
        EXPECT_THROW_MESSAGE(native_scatter_forecast(ram.rdram(), &ctx, record()), std::logic_error,
                             "Invalid scatter forecast fixture identity/stack");
    }
    ctx.r[reg::sp] = guest_sext32(kStack);
    PickupScatterSnapshot moved = record();
    moved.head.work = 0x807FFF10;
    EXPECT_THROW_MESSAGE(native_scatter_forecast(ram.rdram(), &ctx, moved), std::logic_error,
                         "Invalid scatter forecast fixture identity/stack");
    EXPECT_TRUE(started_at.empty());
    EXPECT_TRUE(game_ram() == before);
}

TEST_F(SideRuns, TheSettleRunsGuardPutsBackItsAreasOnAThrow) {
    const std::vector<std::uint8_t> before = game_ram();
    const auto run = [&] {
        const SideRunGuard guard{ram.rdram(), native_preview_settle_run_areas(object_, work_, kStack)};
        const GuestMemory mem = ram.mem();
        mem.set_f32(object_ + 0xA0, -3.0f);
        mem.set_f32(work_ + 0x14, -9.0f);
        mem.set_u32(kStack - 4096, 1);
        mem.set_u32(kStack + 28, 2);
        mem.set_u32(kGroundResult, 3);
        mem.set_u32(kGroundResult + 56, 4);
        throw std::runtime_error("settle");
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_TRUE(game_ram() == before);
}

}  // namespace
}  // namespace preview_test
