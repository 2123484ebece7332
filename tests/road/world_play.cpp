#include "world_play.h"

#include "game/section00/screen_fade.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "road_pad.h"
#include "test_support/world_stick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace road_test {

namespace s3 = game::section03;

std::int32_t world_mode(GuestMemory mem) { return mem.s32(s3::velm_world_globals::kWorldMode); }

bool ready_to_play(GuestMemory mem) {
    namespace fade = game::section00::fade;
    return world_mode(mem) == kPlayScreen && static_cast<std::int8_t>(mem.u8(fade::kMode)) == fade::kCleared &&
           s3::player_record(mem).state == s3::player_state::kStanding;
}

std::string place_of_the_player(GuestMemory mem) {
    const game::section00::velm_object_record player = s3::player_record(mem);
    char text[160];
    std::snprintf(text, sizeof text, "player in state %d at (%g, %g, %g) heading %g (moving %g), world mode %d",
                  static_cast<int>(player.state.get()), double(player.x), double(player.y), double(player.z),
                  double(player.rotation_y), double(s3::player_work(mem).heading), world_mode(mem));
    return text;
}

// SDL's stick axis points down.
void steer_along(GuestMemory mem, float dx, float dz, float length) {
    const test_support::StickDirection stick = test_support::stick_along(mem, dx, dz);
    constexpr double kAllTheWay = 32767.0;
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::lround(kAllTheWay * length * stick.x)));
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(std::lround(-kAllTheWay * length * stick.y)));
}

bool steer_toward(GuestMemory mem, float x, float z) {
    const game::section00::velm_object_record player = s3::player_record(mem);
    const float dx = x - player.x;
    const float dz = z - player.z;
    if (std::hypot(dx, dz) <= std::max(static_cast<float>(s3::player_work(mem).speed), 1.0f)) {
        steer_along(mem, 0.0f, 0.0f);
        return false;
    }
    steer_along(mem, dx, dz);
    return true;
}

}  // namespace road_test
