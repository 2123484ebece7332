// The minigame framework: the selection, player-count and character screens it runs between the
// minigames, and the selection screen's HUD pulse, which moves between ticks.

#include "native/minigame_section_home.h"

#include "game/section20/addresses.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"
#include "game/section20/selection_screen_drawing.h"
#include "game/section20/selection_words.h"

namespace velm::native_time::section20_minigame {

namespace {

namespace fn = game::section20::fn;
namespace selection = game::section20::mode37;

constexpr std::uint32_t kRom = game::section20::kRomAddress;

constexpr MinigameRoutine kRoutines[] = {
    {kRom, fn::velm_mode35_update, fn::velm_mode35_draw},
    {kRom, fn::velm_mode36_update, fn::velm_mode36_draw},
    {kRom, fn::velm_mode37_update, fn::velm_mode37_draw},
};

// The bob steps a unit a tick between 0 and 5; the glow and the flash 20 and 40 a tick between 80
// and 255, and are drawn from their words.
constexpr MinigameHud kHud{fn::velm_mode37_update,
                           {{{selection::kBob, selection::kBobFalling, -1.0, 0.0, 5.0, false},
                             {selection::kGlow, selection::kGlowRising, 20.0, 80.0, 255.0, true},
                             {selection::kFlash, selection::kFlashStep, 40.0, 80.0, 255.0, true}}}};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 20,
        .section_rom = kRom,
        .framework = true,
        .routines = kRoutines,
        .hud = &kHud,
    };
    return home;
}

}  // namespace velm::native_time::section20_minigame
