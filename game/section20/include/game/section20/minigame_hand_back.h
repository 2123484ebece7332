#pragma once
// The last tick of a minigame's leave countdown in its recorded update: every sound stopped, the
// save slot written where the minigame keeps one, and the kernel's first process installed
// (a0 the process, a1 0, a2 1 in the delay slot). The update then goes on to its pause test.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section00/sound_interface.h"

namespace game::section20 {

enum class SaveOnLeave : bool { no, yes };

inline void hand_back_to_kernel(game::recording::RecordedRoutine& r, const game::recording::Gpr& zero,
                                SaveOnLeave save) {
    namespace s0 = game::section00;
    using game::recording::CallFlag;
    r.call(s0::fn::velm_sound_stop_all, velm_sound_stop_all, CallFlag::dropped);
    if (save == SaveOnLeave::yes) {
        r.lw(reg::a0, s0::velm_game_state::kSaveSlot);
        r.call(s0::fn::velm_save_write_slot, velm_save_write_slot, CallFlag::dropped);
    }
    game::recording::address_of(r, reg::a0, s0::fn::velm_initial_game_process);
    r.let(reg::a1, moved(zero));
    r.call(s0::fn::velm_process_install, velm_process_install, CallFlag::dropped, [&] { r.li(reg::a2, 1); });
}

}  // namespace game::section20
