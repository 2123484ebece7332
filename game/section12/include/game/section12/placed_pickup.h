#pragma once
// The pickup section 12's trigger-driven objects put in place: created from pickup kind 125's
// world list, it is set in state 5 at scale 5 on every axis.

#include "game/section03/object_creation.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

namespace game::section12 {

inline void place_pickup(const game::stage_overlays::StageObject& k, game::stage_overlays::FramePoint at) {
    constexpr std::int32_t kPlacedState = 5;
    constexpr float kPlacedScale = 5.0f;
    const std::uint32_t pickup = k.create_group(game::section03::kPickup125List, at, 0.0f);
    if (pickup != 0) {
        const game::section00::velm_object_record m{k.mem(), pickup};
        m.state = kPlacedState;
        m.scale_z = kPlacedScale;
        m.scale_y = kPlacedScale;
        m.scale_x = kPlacedScale;
    }
}

}  // namespace game::section12
