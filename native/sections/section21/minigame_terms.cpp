// The race of game mode 2: its racers' positions add their velocities within the course's walls,
// its cameras turn toward their racers, and each player's view follows the player's kart.

#include "native/minigame_section_home.h"

#include "native/game_ram.h"

#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "game/section21/race_processes.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace velm::native_time::section21_minigame {

namespace {

namespace s21 = game::section21;
using game::section00::velm_object_record;

constexpr std::uint32_t kRom = s21::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s21::fn::velm_s21_mini_801CACAC, s21::fn::velm_s21_draw}};

// The two stores of an object's position that add its velocity: x (k = 1) and z (k = 0). Their
// sites are instrumented untracked, but the race moves them every tick.
constexpr std::uint32_t kVelocityStoreX = s21::site::kVelocityStoreX;
constexpr std::uint32_t kVelocityStoreZ = s21::site::kVelocityStoreZ;
constexpr std::uint32_t kForcedTracked[] = {kVelocityStoreX, kVelocityStoreZ};

constexpr MinigameCameraYawSite kCameraYaws[] = {
    {s21::site::kBehindYawStore, true},
    {s21::site::kFrontYawStore, false},
};

// The walls the box contacts keep an axis of a racer within on the current course: the overlap of
// its boundary boxes on the axis (x for k = 1, z for k = 0), none without one.
std::optional<std::pair<double, double>> course_walls(const GuestMemory& mem, std::uint32_t k) {
    constexpr std::uint32_t kBoxCount = (s21::kCourseFirstBox - s21::kCourseBoxes) / s21::kCourseBoxSize;
    const std::int16_t course = mem.s16(s21::kCourse);
    if (course < 0 || course > 3) {
        return std::nullopt;
    }
    double lower = -kInf;
    double upper = kInf;
    bool walled = false;
    for (auto j = static_cast<std::uint32_t>(mem.s16(s21::kCourseFirstBox + 2 * static_cast<std::uint32_t>(course)));
         j < kBoxCount; ++j) {
        const s21::velm_s21_course_box box{mem, s21::kCourseBoxes + s21::kCourseBoxSize * j};
        // A run ends at a box of four zero bounds, compared as floats as the game's loop does: a
        // bound of -0.0 is zero too.
        if (box.x_min.get() == 0.0f && box.x_max.get() == 0.0f && box.z_min.get() == 0.0f && box.z_max.get() == 0.0f) {
            break;
        }
        if (box.kind == s21::kBoundaryBoxKind) {
            lower = std::max(lower, static_cast<double>(k == 1 ? box.x_min : box.z_min));
            upper = std::min(upper, static_cast<double>(k == 1 ? box.x_max : box.z_max));
            walled = true;
        }
    }
    if (!walled || !(lower <= upper)) {
        return std::nullopt;
    }
    return std::pair{lower, upper};
}

// The position update adds the racer's thrust and slide unless its contact bits hold the axis
// still. s0 points at the racer's record, and the stored value is the racer's previous position,
// so its variable follows that copy.
bool velocity_store(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx, const MinigameStoreSite& site,
                    std::uint32_t node, std::uint32_t ea, float value, const MinigameObjectSample& sample) {
    if (site.address != kVelocityStoreX && site.address != kVelocityStoreZ) {
        return false;
    }
    MinigameExpressionStore& store = *recorder.store;
    const bool x = site.address == kVelocityStoreX;
    const GuestMemory mem{rdram};
    const s21::velm_s21_player racer{mem, static_cast<std::uint32_t>(ctx->r[16])};
    native_minigame_retarget_variable(store, node, (x ? racer.prev_x : racer.prev_z).address(), ea);
    if (!native_game_ram::inside(racer.address(), 4, s21::kPlayerSize) || sample.object == 0 ||
        ea != sample.object + velm_object_record::kWorldPosition + (x ? 0 : 8) ||
        (racer.contact_bits & (x ? 0x3u : 0xCu)) != 0) {
        return false;
    }
    const std::uint32_t increment = native_minigame_operation_node(
        store, MinigameOp::add,
        native_minigame_variable_at(recorder, rdram, (x ? racer.thrust_x : racer.thrust_z).address()),
        native_minigame_variable_at(recorder, rdram, (x ? racer.slide_x : racer.slide_z).address()));
    native_minigame_accumulate_store(store, ea, increment, value, sample);
    // The box contacts stop a racer on the course's wall within the tick: so does its presentation.
    if (const auto walls = course_walls(mem, x ? 1 : 0)) {
        native_minigame_bound_store(store, ea, walls->first, walls->second, true);
    }
    return true;
}

// Each player's view point follows the player's kart.
void couple_values(std::uint8_t* rdram) {
    static constexpr std::array<std::uint32_t, 3> kViews = {s21::kViewX, s21::kViewY, s21::kViewZ};
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < 4; ++k) {
        if (!native_minigame_object_in_use(mem, k + 1)) {
            continue;
        }
        const std::uint32_t player = minigame_object_record(k + 1);
        for (std::uint32_t i = 0; i < 3; ++i) {
            native_minigame_couple_value(rdram, kViews[i] + 4 * k, player + velm_object_record::kWorldPosition + 4 * i);
        }
    }
}

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 21,
        .section_rom = kRom,
        .routines = kRoutines,
        .forced_tracked = kForcedTracked,
        .camera_yaws = kCameraYaws,
        .float_store_term = velocity_store,
        .couple_values = couple_values,
    };
    return home;
}

}  // namespace velm::native_time::section21_minigame
