// The struck pose of section 48's switches.
#include "struck_pose.h"

#include "game/section00/object_parts.h"

namespace game::section48 {

void show_struck_pose(const game::stage_overlays::StageObject& k, std::uint32_t record, std::uint32_t script) {
    k.start_animation(record, 0);
    k.call().arg(record).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_hold);
    game::stage_overlays::play_part_script_once(k.rdram(), k.context(), record, 2, script);
}

}  // namespace game::section48
