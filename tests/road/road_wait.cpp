#include "road_wait.h"

#include "app/input_devices.h"
#include "game/section00/addresses.h"
#include "pc_menu_state.h"

#include <limits>

namespace road_test {

Allowance::Allowance(std::function<std::uint64_t()> read, std::uint64_t count,
                     std::chrono::steady_clock::duration stall_limit)
    : read_(std::move(read)),
      count_(count),
      stall_limit_(stall_limit),
      last_(read_()),
      last_moved_(std::chrono::steady_clock::now()) {}

bool Allowance::used_up() {
    const std::uint64_t now = read_();
    if (now != last_) {
        // A count set back to 0 has counted `now` since.
        counted_ += now > last_ ? now - last_ : now;
        last_ = now;
        last_moved_ = std::chrono::steady_clock::now();
    }
    return counted_ >= count_ || stood_still();
}

bool Allowance::stood_still() const { return std::chrono::steady_clock::now() - last_moved_ >= stall_limit_; }

Allowance in_steps(GuestMemory mem, std::uint64_t count) {
    return {[mem] { return std::uint64_t{mem.u32(game::section00::kGameStepsRun)}; }, count};
}

Allowance in_frames(std::uint64_t count, std::chrono::steady_clock::duration stall_limit) {
    return {[] { return app::menu::presented_frames(); }, count, stall_limit};
}

Allowance in_input_passes(std::uint64_t count) {
    return {[] { return app::input_passes(); }, count};
}

bool lets_pass(Allowance allowed) {
    while (!allowed.used_up()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !allowed.stood_still();
}

}  // namespace road_test
