#pragma once
// The head of the quarter-screen races' recorded update (sections 25 and 26 carry the same code at
// their own addresses): the frame, the pads, the leave countdown and each human's pause ask while
// the race is played. What the tick does after it is each race's own.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::quarter_race {

// The update's frame: 40 bytes, ra and s1, s0 saved.
constexpr std::int32_t kUpdateFrame = 40;
inline constexpr game::recording::SavedRegister kUpdateSaved[] = {{reg::ra, 36}, {reg::s1, 32}, {reg::s0, 28}};

struct UpdateHead {
    std::uint32_t routine;
    std::uint32_t leave_countdown;  // word
    std::uint32_t players;
    std::int32_t player_size;
    std::int32_t computer;  // the player record's s16 computer flag
    std::uint32_t phase;    // word
    std::int32_t play_phase;
    std::uint32_t leave;
    guest_func leave_routine;
    std::uint32_t end;  // the offset every way out of the tick passes
};

// From the update's entry on; returns whether the tick ends here, the stream then past its jump
// to the end. The leave countdown's last tick hands the game back to the kernel, and while it
// runs a paused framework ends the tick; a human's pause ends it too, a quit leaves at once.
bool update_head(game::recording::RecordedRoutine& r, const UpdateHead& head);

}  // namespace game::quarter_race
