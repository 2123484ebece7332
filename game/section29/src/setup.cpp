// Section 29's board set-up: the twins' steps (twin_setup.cpp) over 36 panels, and
// the three penalty numbers: 4, 5 and 6, or three distinct numbers drawn when the option word is
// set, in ascending order.
#include "game/section29/setup.h"

#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_setup.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <array>
#include <string>
#include <utility>

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_setup {

constexpr std::uint32_t kPenaltyCount = 3;
constexpr std::array<std::int16_t, kPenaltyCount> kStandardPenalties{4, 5, 6};
// The generator's period: a draw that has not found another number by then never will.
constexpr std::uint32_t kDrawBound = 0x10000;

}  // namespace section29_setup

void velm_s29_penalty_numbers_pick(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_setup;
    const GuestMemory mem{rdram};
    const auto number = [&](std::uint32_t k) { return kPenaltyNumbers + 2u * k; };
    if (mem.s32(s0::velm_game_state::kMinigameOptionB) == 0) {
        for (std::uint32_t k = 0; k < kPenaltyCount; ++k) {
            mem.set_s16(number(k), kStandardPenalties[k]);
        }
        return;
    }
    for (std::uint32_t k = 0; k < kPenaltyCount; ++k) {
        mem.set_s16(number(k), -1);
    }
    for (std::uint32_t k = 0; k < kPenaltyCount; ++k) {
        for (std::uint32_t draws = 0;; ++draws) {
            if (draws == kDrawBound) {
                native_fatal_error("velm_s29_penalty_numbers_pick: no other number in " + std::to_string(draws) +
                                   " draws");
            }
            const std::int16_t drawn =
                static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(9u).call(velm_random_below).s_v0() + 1);
            mem.set_s16(number(k), drawn);
            bool taken = false;
            for (std::uint32_t j = 0; j < kPenaltyCount && !taken; ++j) {
                taken = j != k && mem.s16(number(j)) == drawn;
            }
            if (!taken) {
                break;
            }
        }
    }
    // Ascending: each pair out of order exchanged, in the game's order of pairs.
    for (std::uint32_t g = 0; g < kPenaltyCount; ++g) {
        for (std::uint32_t i = 0; i < kPenaltyCount; ++i) {
            const std::int16_t a = mem.s16(number(g));
            const std::int16_t b = mem.s16(number(i));
            if (i != g && a < b) {
                mem.set_s16(number(g), b);
                mem.set_s16(number(i), a);
            }
        }
    }
}

void velm_s29_panel_value(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_setup;
    const GuestMemory mem{rdram};
    const std::int16_t n = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    std::int16_t value = n;
    for (std::uint32_t k = 0; k < kPenaltyCount; ++k) {
        if (mem.s16(kPenaltyNumbers + 2u * k) == n) {
            value = static_cast<std::int16_t>(-n);
            break;
        }
    }
    guest_return(ctx, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

void velm_s29_panel_order_shuffle(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panel_order_shuffle(rdram, ctx, kPanelOrder, static_cast<std::int32_t>(kPanelCount),
                                             "velm_s29_panel_order_shuffle");
}

void velm_s29_cursor_step_reset(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_step_reset(rdram, ctx, kCursorSteps, velm_s29_cursor_step_record::kSize / 2);
}

void velm_s29_camera_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::camera_setup(rdram, ctx, {183.0f, 456.0f, 13.5f, 456.0f});
}

void velm_s29_camera_pad_adjust(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::camera_pad_adjust(rdram, ctx);
}
