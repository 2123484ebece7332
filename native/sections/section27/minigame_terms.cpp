// The panel-throwing game of section 27: its companion keeps at least 300 away, and a thrown
// object's flight stores its height last of its position.

#include "native/minigame_section_home.h"

#include "game/section27/addresses.h"
#include "game/section27/frame.h"
#include "game/section27/scene.h"

#include <limits>

namespace velm::native_time::section27_minigame {

namespace {

namespace s27 = game::section27;

constexpr std::uint32_t kRom = s27::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s27::fn::velm_s27_mini_801C6844, s27::fn::velm_s27_draw}};

constexpr MinigameStoreBounds kStoreBounds[] = {{s27::site::kCompanionDistanceStore, 300, kInf, false}};

constexpr std::uint32_t kThrownHeightStores[] = {s27::site::kThrownHeightStore};

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 27,
        .section_rom = kRom,
        .routines = kRoutines,
        .store_bounds = kStoreBounds,
        .thrown_height_stores = kThrownHeightStores,
    };
    return home;
}

}  // namespace velm::native_time::section27_minigame
