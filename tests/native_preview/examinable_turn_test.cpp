// Section 9's examinable object turning toward the player while its message is open and back to
// its own heading afterwards, presented at 144 Hz through the preview's real call-site hook (its
// objects pass, timeline and session on, as the program runs them): before each game tick the
// frames of the tick to come run the object's routine in their slices and are rolled back, then
// the game's tick runs it outside any slice. The yaw of every frame is judged against the plain
// ticks' two values alone (test_support::PresentedPaths).
#include "preview_fixture.h"

#include "game/section00/random_angles.h"
#include "game/section03/object_kinds.h"
#include "game/section09/addresses.h"
#include "game/section09/examinable.h"
#include "native/preview/preview_boundary.h"
#include "runtime/native_hooks/world_module.h"
#include "test_support/presented_paths.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace preview_test {
namespace examinable_turn_test {

namespace s9 = game::section09;

class ExaminableTurn : public PreviewFixture {
protected:
    static constexpr std::uint64_t kTickLength = kTwoFieldTick;
    static constexpr std::uint64_t kFramesPerSecond = 144;
    static constexpr float kPlayerAngle = 190.0f;
    // The message stays open for this many ticks; the turn back then takes the rest.
    static constexpr int kOpenTicks = 5;
    static constexpr int kTicks = 14;

    ExaminableTurn() {
        loaded_sections().insert(s9::kRomAddress);
        begin(2);
        install_gameplay_preview_hooks();
        object_ = make_object(40, 77, s9::fn::velm_s9_8023DF3C, s9::kExaminableTalking);
        work_ = ram.mem().u32(object_ + 0x98);
        ram.mem().set_f32(object_ + 0x10, 100.0f);
        ram.mem().set_u8(work_ + 0x28, 0);  // the talk's first run is to come
        // The game's turn toward the player: at most the step a tick, the short way.
        test_support::add_guest_function(
            s3::fn::velm_object_turn_toward_player, [](std::uint8_t* rdram, guest_context* c) {
                const float yaw = GuestMemory{rdram}.f32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x10);
                const auto step = std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a1]));
                const float gap = std::remainder(kPlayerAngle - yaw, 360.0f);
                const float turn = std::fabs(gap) <= step ? gap : std::copysign(step, gap);
                const float sum = yaw + turn;
                guest_set_fpr_s(c, 0, sum < 0.0f ? sum + 360.0f : sum >= 360.0f ? sum - 360.0f : sum);
            });
        // The world's turn direction from f12 to f14 by the step in a2: none within a step.
        test_support::add_guest_function(s3::fn::velm_angle_turn_direction, [](std::uint8_t*, guest_context* c) {
            const float gap = std::remainder(guest_fpr_s(c, 14) - guest_fpr_s(c, 12), 360.0f);
            const auto step = std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a2]));
            c->r[reg::v0] = std::fabs(gap) <= step ? 0 : gap > 0.0f ? 1 : guest_sext32(0xFFFFFFFFu);
        });
        test_support::add_guest_function(s3::fn::velm_world_message_pending, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = tick_ < kOpenTicks ? 1 : 0;
        });
        test_support::add_guest_function(s0::fn::velm_angle_add_wrap360, [](std::uint8_t*, guest_context* c) {
            const float sum = guest_fpr_s(c, 12) + guest_fpr_s(c, 14);
            guest_set_fpr_s(c, 0, sum < 0.0f ? sum + 360.0f : sum >= 360.0f ? sum - 360.0f : sum);
        });
        test_support::add_guest_function(s3::fn::velm_current_object_start_once, [](std::uint8_t*, guest_context*) {});
    }
    ~ExaminableTurn() override { uninstall_gameplay_preview_hooks(); }

    void run_routine() {
        ram.mem().set_u32(s3::kCurrentObject, object_);
        ram.mem().set_u32(s3::kCurrentWork, work_);
        velm_s9_8023DF3C(ram.rdram(), &ctx);
    }

    // The frames after the tick's start up to its end, each in its slice of the tick to come, then
    // rolled back; the one on the tick's end is the tick the game makes.
    void present_tick(test_support::PresentedPaths& paths, std::uint32_t& on_tick) {
        std::vector<std::uint8_t> before(ram.rdram(), ram.rdram() + kGuestRdramSize);
        const std::uint64_t second = velm::native_time::kFieldUnitsPerSecond;
        const auto tick = static_cast<std::uint64_t>(tick_);
        const std::uint64_t start = tick * kTickLength;
        std::uint64_t offset = 0;
        preview_state().objects_pass = true;
        for (std::uint64_t k = start * kFramesPerSecond / second + 1;; ++k) {
            const std::uint64_t at = k * second / kFramesPerSecond;
            if (at <= start) {
                continue;
            }
            const std::uint64_t end = std::min(at - start, kTickLength);
            {
                const velm::native_time::ContinuousSimulationScope slice({end - offset, kTickLength, tick, offset});
                run_routine();
            }
            offset = end;
            if (end == kTickLength) {
                on_tick = ram.mem().u32(object_ + 0x10);
                break;
            }
            paths.frame(static_cast<std::size_t>(tick_), {ram.mem().u32(object_ + 0x10)});
        }
        preview_state().objects_pass = false;
        std::memcpy(ram.rdram(), before.data(), before.size());
    }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
    int tick_ = 0;
};

// 100 turns toward 190 by 30 a tick (130, 160, 190) while the message is open, then, once it
// closes, back to 100 (160, 130, and 100 from within a step): every frame of every tick on the arc between its two ticks,
// and the frame on a tick on the game's value.
TEST_F(ExaminableTurn, TheTurnTowardThePlayerAndBackMovesBetweenTicks) {
    test_support::PresentedPaths paths{{{object_ + 0x10, test_support::PathKind::angle}}};
    std::vector<std::vector<std::uint32_t>> game{{ram.mem().u32(object_ + 0x10)}};
    for (tick_ = 0; tick_ < kTicks; ++tick_) {
        std::uint32_t on_tick = 0;
        present_tick(paths, on_tick);
        run_routine();
        game.push_back({ram.mem().u32(object_ + 0x10)});
        EXPECT_EQ(on_tick, game.back()[0]) << "the frame on tick " << tick_ + 1;
    }
    std::vector<float> yaws;
    for (const std::vector<std::uint32_t>& row : game) {
        yaws.push_back(std::bit_cast<float>(row[0]));
    }
    EXPECT_EQ(yaws, (std::vector<float>{100, 130, 160, 190, 190, 190, 190, 160, 130, 100, 100, 100, 100, 100, 100}));
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge(game, faults);
    for (const std::string& fault : faults.between_ticks) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(counts.moving, 6);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

}  // namespace examinable_turn_test
}  // namespace preview_test
