#pragma once
// The stage map's rules: which gates are open, which points the walker may reach, the walking
// state's step with its story events and prompts, and the leave into the world or the file screen.

#include "game/function_table.h"
#include "game/section02/addresses.h"
#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_STAGE_MAP(F, ALIAS)                     \
    /* a0 0 enter the world, 1 quit to the file screen. */     \
    F(velm_stage_map_leave, 0x801B8ED0, 0x248)                 \
    /* -> v0 1 when the current point's gate is open. */       \
    F(velm_s2_menu_801BADFC, 0x801BADFC, 0xE0)                 \
    /* a0 point n -> v0 1 when the walker may step onto it. */ \
    F(velm_stage_map_point_reachable, 0x801BAEDC, 0x88)        \
    F(velm_s2_menu_801BAF64, 0x801BAF64, 0x5C8)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_STAGE_MAP)

namespace game::section02 {

// The screen's variables (signed words).
constexpr std::uint32_t kMapStoryEvent = 0x801C6360;
constexpr std::uint32_t kMapState = 0x801C636C;
constexpr std::uint32_t kMapQuitChoice = 0x801C6374;
constexpr std::uint32_t kMapSaveChoice = 0x801C637C;
constexpr std::uint32_t kMapMoveCounter = 0x801C638C;
constexpr std::uint32_t kMapPreviousPoint = 0x801C6390;
constexpr std::uint32_t kMapInfoText = 0x801C6394;
constexpr std::uint32_t kMapPoint22Wait = 0x801C639C;
constexpr std::uint32_t kMapLeaveCountdown = 0x801C63A0;
// The drawing's own animation: the choice cursor's counter and the walker's bob (a float) with its
// direction (1 rising).
constexpr std::uint32_t kMapCursorCounter = 0x801C6384;
constexpr std::uint32_t kMapWalkerBob = 0x801C6378;
constexpr std::uint32_t kMapBobRising = 0x801C6388;

// The screen's images: signed halfword handles the set-up loads from the asset list.
constexpr std::uint32_t kMapHandles = 0x801C63B0;

// The map point the game stands on is the game state's current_map_point.

enum MapState : std::int32_t {
    kMapWalking = 0,
    kMapSavePromptL = 1,
    kMapSavePromptB = 2,
    kMapSavePromptGate = 3,
    kMapQuitPrompt = 4,
    kMapMessage = 5,
    kMapInfo = 6,
};

// A map point's 152-byte record in the section's data; the table ends at a first word of -1.
struct velm_map_point : GuestRecord {
    static constexpr std::uint32_t kTable = 0x801C2940;
    static constexpr std::uint32_t kSize = 152;
    velm_map_point(GuestMemory mem, std::int32_t n)
        : GuestRecord(mem, kTable + kSize * static_cast<std::uint32_t>(n)) {}

    GuestField<std::int32_t> area{this, 0x00};
    // The point's name, 16-bit characters ended by 0.
    static constexpr std::uint32_t kName = 0x04;
    std::uint32_t name() const { return address() + kName; }
    GuestField<std::int32_t> view{this, 0x84};
    GuestField<std::int16_t> walker_x{this, 0x88};
    GuestField<std::int16_t> walker_y{this, 0x8A};
    // Handle-table indices of the marker before and after the point is cleared, and the event flag
    // that clears it (kAllThreeFlags: flags 52, 58 and 61 together).
    GuestField<std::int16_t> marker_image{this, 0x8C};
    GuestField<std::int16_t> cleared_marker_image{this, 0x8E};
    GuestField<std::int16_t> cleared_flag{this, 0x90};
    GuestField<std::int16_t> marker_x{this, 0x92};
    GuestField<std::int16_t> marker_y{this, 0x94};
    static constexpr std::int16_t kAllThreeFlags = -1;
};

// The point records fill the section's data up to the asset list: 24 points and the end marker.
constexpr std::int32_t kLastMapPoint = 23;

// The current point is saved with the game: a save's point outside the table stands on the
// nearest point the map has.
std::int32_t stage_map_current_point(GuestMemory mem);

// Whether story event flag n is set.
bool stage_map_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n);

}  // namespace game::section02
