// The command-steered game: its shots' and actors' moves, instrumented untracked but moved every
// tick, and its camera's zoom within the bounds its leaving code keeps it in.

#include "native/minigame_section_home.h"

#include "game/section24/addresses.h"
#include "game/section24/camera_leave.h"
#include "game/section24/drawing.h"
#include "game/section24/update_process.h"

#include <limits>

namespace velm::native_time::section24_minigame {

namespace {

namespace s24 = game::section24;

constexpr std::uint32_t kRom = s24::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s24::fn::velm_s24_mini_801C94D0, s24::fn::velm_s24_draw_process}};

constexpr std::uint32_t kForcedTracked[] = {
    s24::site::kShotMoveStoreX,
    s24::site::kShotMoveStoreZ,
    s24::site::kActorMoveStoreX,
    s24::site::kActorMoveStoreZ,
};

constexpr MinigameStoreBounds kStoreBounds[] = {
    {s24::kZoomPitchStore, 25, kInf, false},
    {s24::kZoomDistanceStore, 400, kInf, false},
    {s24::kZoomHeightStore, -kInf, 60, true},
};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 24,
        .section_rom = kRom,
        .routines = kRoutines,
        .forced_tracked = kForcedTracked,
        .store_bounds = kStoreBounds,
    };
    return home;
}

}  // namespace velm::native_time::section24_minigame
