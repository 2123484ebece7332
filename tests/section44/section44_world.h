#pragma once
// Section 44's characters on the stage objects' world (../stage_overlays/stage_object_world.h),
// with the world's messages, faces, models, area requests, the trigger's report, the player's angle,
// the animation length and the cosine stood in, each answering as the case sets it, and a logging
// stand-in of the gameplay preview's call-site hook that records every site key in order and
// answers 1 (with f0 as the case sets it) at the one site the case names, else 0. The item counts,
// event flags and the angle steps are the game's own.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/spawner.h"
#include "game/section03/world_module.h"
#include "game/section44/functions.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>
#include <vector>

namespace section44_world {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
namespace fn = game::section44::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::bits;
using stage_overlay_test::g_world_equation_sites;

// The preview's sites met, in order, and the one it takes over with its float answer.
inline std::vector<std::uint32_t> g_section44_preview_sites;
inline std::uint32_t g_section44_preview_taken = 0;
inline float g_section44_preview_f0 = 0.0f;

class Section44Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section44Test() : StageObjectWorldTest(velm_section44_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_create_model,
                   fn0::velm_object_part_attach_node, fn0::velm_object_part_set_node_flag, fn3::velm_world_show_message,
                   fn3::velm_world_show_message_frozen, fn3::velm_world_request_area_number,
                   fn3::velm_pickup_apply_kind_scale, fn3::velm_trigger_set_done, fn3::velm_current_object_start_once,
                   fn1::velm_stat_counter_add});
        answer(fn3::velm_world_message_pending, pending);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        answer_float(fn0::velm_cosf, cosine);
        g_section44_preview_sites.clear();
        g_section44_preview_taken = 0;
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> int {
            g_section44_preview_sites.push_back(site);
            if (site != g_section44_preview_taken) {
                return 0;
            }
            guest_set_fpr_s(c, 0, g_section44_preview_f0);
            return 1;
        });
        in_area(0);
    }

    void in_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
    // The player examines the object with the B button: contact code 4.
    void examine() { contact(4, -1); }
    // The object in `state`, its state's set-up to run on its next frame.
    void talking(std::int32_t state, float heading, float yaw) {
        object.state = state;
        work.first_call = 0;
        work.heading = heading;
        object.rotation_y = yaw;
    }
    std::vector<std::uint32_t> first_args(std::uint32_t address) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(address)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
    std::vector<std::uint32_t> messages() const { return first_args(fn3::velm_world_show_message); }
    std::vector<std::uint32_t> frozen_messages() const { return first_args(fn3::velm_world_show_message_frozen); }
    std::size_t reports() const { return recent(fn3::velm_trigger_set_done).size(); }
    // The face scripts started in part 2 since the last forget_calls().
    std::vector<std::uint32_t> faces() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_start_sprite_anim)) {
            if (c.args[1] == 2) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }
    std::uint8_t item_count(std::int32_t item) const { return game::section00::velm_game_state{mem}.item_count(item); }

    std::uint32_t pending = 0;
    float player_angle = 0.0f;
    float animation_length = 30.0f;
    float cosine = 0.0f;
};

}  // namespace section44_world
