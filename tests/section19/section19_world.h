#pragma once
// Section 19's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// player's flat distance and angle, the parts' hiding, sprite scripts and scale, the sound stop and
// the destruction stood in.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section19_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section19Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section19Test() : StageObjectWorldTest(velm_section19_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_stop_sound, fn3::velm_object_set_scale, fn3::velm_object_destroy_with_drop});
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        answer_float(fn3::velm_object_angle_to_player, player_angle);
    }

    // The sounds started since the last forget_calls(): sound slot and effect.
    std::vector<std::array<std::uint32_t, 2>> sounds() const {
        std::vector<std::array<std::uint32_t, 2>> found;
        for (const auto& c : recent(fn0::velm_object_play_sound)) {
            found.push_back({c.args[1], c.args[2]});
        }
        return found;
    }
    std::vector<std::uint32_t> hidden_modes() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_set_hidden)) {
            found.push_back(c.args[2]);
        }
        return found;
    }

    float flat_distance = 5000.0f;
    float player_angle = 0.0f;
};

}  // namespace section19_world
