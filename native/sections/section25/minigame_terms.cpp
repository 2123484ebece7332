// The sliding-puzzle race: its routines, and no terms of its own.

#include "native/minigame_section_home.h"

#include "game/section25/addresses.h"
#include "game/section25/race_draw.h"
#include "game/section25/race_update.h"

namespace velm::native_time::section25_minigame {

namespace {

namespace s25 = game::section25;

constexpr MinigameRoutine kRoutines[] = {{s25::kRomAddress, s25::fn::velm_s25_update, s25::fn::velm_s25_draw}};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 25,
        .section_rom = s25::kRomAddress,
        .routines = kRoutines,
    };
    return home;
}

}  // namespace velm::native_time::section25_minigame
