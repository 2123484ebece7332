// The cube race: the target cube's height, which its code keeps below 200.

#include "native/minigame_section_home.h"

#include "game/section26/addresses.h"
#include "game/section26/cube_race_draw.h"
#include "game/section26/cube_race_update.h"

#include <limits>

namespace velm::native_time::section26_minigame {

namespace {

namespace s26 = game::section26;

constexpr std::uint32_t kRom = s26::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s26::fn::velm_s26_mini_801C69F8, s26::fn::velm_s26_draw}};

constexpr MinigameStoreBounds kStoreBounds[] = {{s26::site::kTargetCubeHeightStore, -kInf, 200, false}};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 26,
        .section_rom = kRom,
        .routines = kRoutines,
        .store_bounds = kStoreBounds,
    };
    return home;
}

}  // namespace velm::native_time::section26_minigame
