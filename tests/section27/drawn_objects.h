#pragma once
// What the twins' draw tests watch, for both sections: the objects drawn and the draw mode of
// each (1 with the object's matrix, 2 at its anchor), told by the object draw's fog step, which
// every drawn object passes once. Every record shows one hidden model of one node at rest, so
// the model draw returns at once, on the display list and work area a frame build sets.

#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <vector>

namespace twin_drawn_objects {

namespace s0 = game::section00;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kHiddenModel = 0x80310000;
constexpr std::uint32_t kRootNode = 0x80312000;
// Records 0 to 70: the figures up to section 29's last companion.
constexpr std::uint32_t kRecords = 71;

inline std::vector<std::uint32_t>& modes() {
    static std::vector<std::uint32_t> drawn;
    return drawn;
}

// Plants the frame and the model; `stand_in` puts the watcher at the framework's fog step.
template <typename StandIn>
void watch_drawn_objects(const GuestMemory& mem, StandIn&& stand_in) {
    modes().clear();
    const s0::velm_frame_bank bank{mem, s0::frame_bank(0)};
    mem.set_u32(s0::kCurrentBank, bank.address());
    mem.set_u32(s0::kCurrentWorkArea, bank.work_area());
    mem.set_u32(s0::kDisplayListPointer, kList);
    const s0::velm_model_instance model{mem, kHiddenModel};
    model.flags = s0::velm_model_instance::kHidden;
    model.root = kRootNode;
    for (std::uint32_t n = 0; n < kRecords; ++n) {
        s0::velm_object_record{mem, s0::objects::record(n)}.part_handle(0) = kHiddenModel;
    }
    stand_in(game::section20::kFrameworkFogClear,
             [](std::uint8_t* rdram, guest_context*) { modes().push_back(GuestMemory{rdram}.u32(s0::kDrawMode)); });
}

}  // namespace twin_drawn_objects
