// What the creature's states share.
#include "creature_steps.h"

#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_orientation.h"

namespace game::section36 {

void Creature::follower_scripts(const std::uint32_t (&scripts)[3]) const {
    if (const std::uint32_t part = follower(); part != 0) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            k.start_sprite_anim(part, n + 2, scripts[n]);
        }
    }
}

void Creature::end_minions() const {
    for (std::uint32_t n = kFirstMinionEntry; n <= kLastMinionEntry; ++n) {
        game::stage_overlays::defeat_main_creature_child(k, static_cast<std::int32_t>(n));
    }
}

void Creature::play_sound_restarted(std::uint32_t effect) const {
    k.call().arg(k.object.address()).arg(0u).arg(effect).arg(1u).call_at(game::section00::fn::velm_object_play_sound);
}

void Creature::set_axis_order(std::uint32_t first, std::uint32_t second, std::uint32_t third) const {
    k.call()
        .arg(k.object.address())
        .arg(first)
        .arg(second)
        .arg(third)
        .call_at(game::section00::fn::velm_object_set_rotation_axis_order);
}

void Creature::set_immune(std::uint32_t immune) const {
    k.call().arg(k.object.address()).arg(immune).call_at(game::section03::fn::velm_object_work_set_byte_df);
}

}  // namespace game::section36
