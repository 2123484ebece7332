#pragma once
// What the twins' update reaches of the minigame framework, for both sections' lockstep
// stand-ins: those routines report under the framework's own ROM address.

#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"

#include <cstdint>
#include <vector>

namespace twin_framework {

// The framework's routines the update reaches, which report under the framework's own ROM address.
inline std::vector<std::uint32_t> recorded_routines() {
    namespace fn = game::section20::fn;
    return {fn::velm_minigame_message_show,       fn::velm_minigame_timer_step,       fn::velm_minigame_timer_show,
            fn::velm_minigame_quit_confirm_input, fn::velm_minigame_pause_menu_input, fn::velm_minigame_pause_input,
            fn::velm_minigame_is_paused,          fn::velm_minigame_pause_check};
}

}  // namespace twin_framework
