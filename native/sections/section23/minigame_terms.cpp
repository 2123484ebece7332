// The throwing game: its camera's zoom, the thrown figure's scale, its lane and glide view and
// its target within the bounds its code keeps them in.

#include "native/minigame_section_home.h"

#include "game/section23/addresses.h"
#include "game/section23/frame.h"
#include "game/section23/hook_sites.h"

#include <limits>

namespace velm::native_time::section23_minigame {

namespace {

namespace s23 = game::section23;

constexpr std::uint32_t kRom = s23::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s23::fn::velm_s23_mini_801C7CA4, s23::fn::velm_s23_draw}};

constexpr MinigameStoreBounds kStoreBounds[] = {
    {s23::site::kZoomDistanceStore, 1300, kInf, true},    {s23::site::kZoomPitchStore, 30, kInf, true},
    {s23::site::kThrownScaleStores, -kInf, 1, false},     {s23::site::kThrownScaleStores + 4, -kInf, 1, false},
    {s23::site::kThrownScaleStores + 8, -kInf, 1, false}, {s23::site::kLaneStore, -250, 250, true},
    {s23::site::kGlideViewXStore, 0, kInf, true},         {s23::site::kTargetXStore, 80, kInf, false},
};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 23,
        .section_rom = kRom,
        .routines = kRoutines,
        .store_bounds = kStoreBounds,
    };
    return home;
}

}  // namespace velm::native_time::section23_minigame
