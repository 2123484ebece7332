#pragma once
// Section 8's characters on the stage objects' world (../stage_overlays/stage_object_world.h), with
// the world's messages, faces, models, companions, the player's angle and the animation length
// stood in, each answering as the case sets it, and a logging stand-in of the gameplay preview's
// call-site hook: it records every site key in order and answers 1 (with f0 and v0 as the case
// sets them) at the one site the case names.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/world_module.h"
#include "game/section08/addresses.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section08_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::bits;

// The preview's sites met, in order, and the one it takes over with its answers.
inline std::vector<std::uint32_t> g_preview_sites;
inline std::uint32_t g_preview_taken = 0;
inline float g_preview_f0 = 0.0f;
inline std::uint32_t g_preview_v0 = 0;
// f14 at each site met, beside g_preview_sites.
inline std::vector<float> g_preview_f14;

class Section08Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section08Test() : StageObjectWorldTest(velm_section08_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_create_model,
                   fn0::velm_object_part_attach_node, fn3::velm_world_show_message, fn0::velm_fade_set_colour,
                   fn0::velm_fade_out_start, fn3::velm_world_request_area_number, fn3::velm_world_set_running,
                   fn3::velm_object_set_running, fn3::velm_object_destroy_with_drop});
        answer(fn3::velm_world_message_pending, pending);
        answer(fn3::velm_object_create_child, child_made);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        g_preview_sites.clear();
        g_preview_f14.clear();
        g_preview_taken = 0;
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> int {
            g_preview_sites.push_back(site);
            g_preview_f14.push_back(guest_fpr_s(c, 14));
            if (site != g_preview_taken) {
                return 0;
            }
            guest_set_fpr_s(c, 0, g_preview_f0);
            c->r[2] = g_preview_v0;
            return 1;
        });
    }

    // The object at `record` current, as the object pass makes it before its routine.
    void make_current(const velm_object_record& record) const {
        mem.set_u32(game::section03::kCurrentObject, record.address());
        mem.set_u32(game::section03::kCurrentWork, record.work);
    }
    // The player examines the object with the B button: contact code 4.
    void examine() { contact(4, -1); }
    // The face scripts started in part 2 since the last forget_calls().
    std::vector<std::uint32_t> faces() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_start_sprite_anim)) {
            EXPECT_EQ(c.args[1], game::section08::kFacePart);
            found.push_back(c.args[2]);
        }
        return found;
    }
    std::vector<std::uint32_t> messages() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_world_show_message)) {
            found.push_back(c.args[0]);
        }
        return found;
    }

    std::uint32_t pending = 0;
    std::uint32_t child_made = 0;
    float player_angle = 0.0f;
    float animation_length = 30.0f;
};

}  // namespace section08_world
