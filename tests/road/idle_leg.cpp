#include "idle_leg.h"

#include "fast_ticks.h"
#include "game/section00/resource_manager.h"
#include "game/section03/player_records.h"
#include "road_wait.h"

#include <chrono>
#include <thread>

namespace road_test {

namespace {

constexpr std::int32_t kIdleFidget = 64;

}  // namespace

std::vector<std::string> stand_idle(GuestMemory mem, std::uint64_t ticks) {
    const game::section00::velm_object_record player{mem, game::section03::kPlayerRecord};
    // The player's state looked at every fraction of a millisecond: a fidget lasts tens of ticks,
    // each of which takes the machine a millisecond or more.
    int fidgets = 0;
    int endings = 0;
    std::int32_t last = player.state;
    run_ticks_fast(mem);
    Allowance allowed = in_steps(mem, ticks);
    while (!allowed.used_up()) {
        const std::int32_t now = player.state;
        if (now != last) {
            fidgets += now == kIdleFidget ? 1 : 0;
            endings += last == kIdleFidget ? 1 : 0;
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run_ticks_at_the_consoles_pace();
    std::vector<std::string> seen;
    seen.push_back(allowed.stood_still() ? "the game stopped while the player waited"
                                         : "waited " + std::to_string(ticks) + " ticks");
    // Past the first fidget's start, it must have come and gone, and come again where the wait
    // leaves room for a second.
    seen.push_back(fidgets >= 2 && endings >= 1
                       ? "the idle fidget came and went, and came again"
                       : "idle fidgets " + std::to_string(fidgets) + ", ended " + std::to_string(endings));
    constexpr std::uint64_t kFramesAfterTheWait = 10;
    seen.push_back(lets_pass(in_frames(kFramesAfterTheWait)) ? "frames presented after the wait"
                                                             : "no frames presented after the wait");
    return seen;
}

}  // namespace road_test
