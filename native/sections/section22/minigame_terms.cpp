// The four-player race: its cameras turn toward their racers and swing, zoom and lag within the
// bounds its code keeps them in, and each racer's followers and view follow the racer.

#include "native/minigame_section_home.h"

#include "game/section00/resource_manager.h"
#include "game/section22/addresses.h"
#include "game/section22/hook_sites.h"
#include "game/section22/race_processes.h"
#include "runtime/guest_memory.h"

#include <array>
#include <limits>

namespace velm::native_time::section22_minigame {

namespace {

namespace s22 = game::section22;
using game::section00::velm_object_record;

constexpr std::uint32_t kRom = s22::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s22::fn::velm_s22_mini_801C7CBC, s22::fn::velm_s22_minigame_draw}};

constexpr MinigameCameraYawSite kCameraYaws[] = {
    {s22::site::kFollowYawStore, true},
    {s22::site::kPullInYawStore, false},
};

constexpr MinigameStoreBounds kStoreBounds[] = {
    {s22::site::kSwingFallStore, -40, 40, true},         {s22::site::kSwingRiseStore, -40, 40, true},
    {s22::site::kSwingFallOutStore, -40, 40, true},      {s22::site::kSwingRiseOutStore, -40, 40, true},
    {s22::site::kZoomDistanceStore, 300, kInf, true},    {s22::site::kZoomPitchStore, 10, kInf, true},
    {s22::site::kPullInDistanceStore, -kInf, 300, true}, {s22::site::kDriveLagStore, -kInf, 40, true},
    {s22::site::kCoastLagStore, 0, kInf, true},
};

// Records 5 to 8 and 21 to 24 stand where racers 1 to 4 stand, and each racer's view origin
// follows the racer.
void couple_values(std::uint8_t* rdram) {
    static constexpr std::array<std::uint32_t, 3> kViewOrigins = {s22::kViewOriginX, s22::kViewOriginY,
                                                                  s22::kViewOriginZ};
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < 4; ++k) {
        if (!native_minigame_object_in_use(mem, k + 1)) {
            continue;
        }
        const std::uint32_t player = minigame_object_record(k + 1);
        for (const std::uint32_t field : {0x9Cu, 0xA0u, 0xA4u}) {
            native_minigame_couple_value(rdram, minigame_object_record(5 + k) + field, player + field);
            native_minigame_couple_value(rdram, minigame_object_record(21 + k) + field, player + field);
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            native_minigame_couple_value(rdram, kViewOrigins[i] + 4 * k,
                                         player + velm_object_record::kWorldPosition + 4 * i);
        }
    }
}

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 22,
        .section_rom = kRom,
        .routines = kRoutines,
        .camera_yaws = kCameraYaws,
        .store_bounds = kStoreBounds,
        .couple_values = couple_values,
    };
    return home;
}

}  // namespace velm::native_time::section22_minigame
