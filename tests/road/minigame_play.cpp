#include "minigame_play.h"

#include "fast_ticks.h"
#include "game/section00/resource_manager.h"

#include <cmath>
#include <numbers>

namespace road_test {

GroundPlace ground_place(GuestMemory mem, std::uint32_t slot) {
    const game::section00::velm_object_record object{mem, game::section00::objects::record(slot)};
    return {object.x, object.z};
}

float distance(GroundPlace from, GroundPlace to) { return std::hypot(to.x - from.x, to.z - from.z); }

float heading(GroundPlace from, GroundPlace to) {
    const float degrees = static_cast<float>(std::atan2(to.x - from.x, to.z - from.z) * 180.0 / std::numbers::pi);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float heading_gap(float a, float b) {
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return gap > 180.0f ? 360.0f - gap : gap;
}

bool at_the_consoles_pace(GuestMemory mem, const std::function<bool()>& press) {
    run_ticks_at_the_consoles_pace();
    const bool answer = press();
    run_ticks_fast(mem);
    return answer;
}

}  // namespace road_test
