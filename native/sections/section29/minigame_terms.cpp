// The panel-throwing game of section 29: its companion keeps at least 400 away, and a thrown
// object's flight stores its height last of its position.

#include "native/minigame_section_home.h"

#include "game/section29/addresses.h"
#include "game/section29/frame.h"
#include "game/section29/scene.h"

#include <limits>

namespace velm::native_time::section29_minigame {

namespace {

namespace s29 = game::section29;

constexpr std::uint32_t kRom = s29::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s29::fn::velm_s29_mini_801C7508, s29::fn::velm_s29_draw}};

constexpr MinigameStoreBounds kStoreBounds[] = {{s29::site::kCompanionDistanceStore, 400, kInf, false}};

constexpr std::uint32_t kThrownHeightStores[] = {s29::site::kThrownHeightStore};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 29,
        .section_rom = kRom,
        .routines = kRoutines,
        .store_bounds = kStoreBounds,
        .thrown_height_stores = kThrownHeightStores,
    };
    return home;
}

}  // namespace velm::native_time::section29_minigame
