#pragma once
// The modern camera in the world: when it may drive camera record 0, and letting go of it. It
// takes the ordinary play modes only, with the player standing in a world scene and nothing else
// (a cutscene, an area change, a special view) owning the camera.

#include "native/modern_camera_orbit.h"

#include <cstdint>

namespace velm::native_camera {

// The world module (section 3) by its cartridge address.
inline constexpr std::uint32_t kWorldSectionRom = 0x70A50;
inline constexpr std::uint32_t kCameraModeByte = 0x801B361A;
inline constexpr std::uint32_t kSpecialViewByte = 0x8021710D;
inline constexpr std::uint32_t kPlayerRecordPointer = 0x8021D49C;
inline constexpr std::uint32_t kPlayerParamsPointer = 0x8021D6C0;

bool native_camera_modern_eligible(std::uint8_t* rdram);

// The camera hook of the mode dispatcher: true while the modern camera owns the camera buttons.
bool native_camera_modern_active(std::uint8_t* rdram);
// At both ends of each Source update: lets go as soon as the scene no longer suits the camera.
void native_camera_source_tick(std::uint8_t* rdram);
void native_camera_modern_leave();
// Whether the last Source update or dispatcher call saw the special view.
bool native_camera_special_view();
// Every field back to its reset value and the input cleared; at each game reset.
void native_camera_reset();
// Whether the state is set up for the current player and section load.
bool native_camera_modern_is_active();

void install_modern_camera_hooks();

}  // namespace velm::native_camera
