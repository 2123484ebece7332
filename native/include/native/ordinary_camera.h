#pragma once
// The ordinary camera evaluation: the game's camera mode routines smooth per tick, so when native
// frames cut a tick into slices the routine's result must depend only on how much of the tick has
// passed, not on how it was cut. The first slice of a tick records the camera's inputs (the key);
// each later slice of the same tick puts them back and runs the routine once over the whole elapsed
// part.

#include "native/simulation_slice.h"

#include "game/section00/scene_reset.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <span>

namespace velm::native_camera {

// The four camera records of 52 bytes.
inline constexpr std::uint32_t kCameraRecords = game::section00::kSceneRecords;
inline constexpr std::uint32_t kCameraRecordSize = game::section00::kSceneRecordSize;
inline constexpr std::uint32_t kCameraCount = game::section00::kSceneRecordCount;

bool native_camera_pointer_valid(std::uint32_t camera);

// A stretch of guest bytes one mode routine keeps across ticks.
struct NativeCameraRange {
    std::uint32_t address;
    std::uint32_t length;
};

// The ranges a mode routine's key covers: its own (`extra`) and the five every mode shares.
struct NativeCameraRanges {
    std::span<const NativeCameraRange> extra;
    std::span<const NativeCameraRange> common;
    // The key's length before the common ranges: the camera's 28 bytes and the extra ranges.
    std::uint32_t own_length() const;
};

// The ranges of a reviewed mode routine; null for any other address.
const NativeCameraRanges* native_ordinary_camera_ranges(std::uint32_t routine);

using NativeCameraKey = std::array<std::uint8_t, 256>;

NativeCameraKey native_ordinary_camera_key(std::uint8_t* rdram, std::uint32_t camera, const NativeCameraRanges& ranges);
void native_ordinary_camera_restore(std::uint8_t* rdram, std::uint32_t camera, const NativeCameraRanges& ranges,
                                    const NativeCameraKey& key);

// Where the slice after `slice` starts when time runs on without a gap.
struct NativeCameraContinuity {
    bool has_previous = false;
    std::uint64_t next_tick_index = 0;
    std::uint64_t next_offset = 0;
    std::uint64_t tick_length = 0;

    bool continued_by(const native_time::SimulationSlice& slice) const;
    void record(const native_time::SimulationSlice& slice);
};

struct NativeOrdinaryCameraState {
    NativeCameraKey tick_start_key{};
    NativeCameraKey last_key{};
    NativeCameraContinuity continuity;
    std::uint32_t last_mode = 0;
    std::uint32_t last_camera = 0;
    bool holding_tick_start = false;
};

// Runs `routine` (a reviewed mode routine at `routine_address`) on the camera in the register
// file's first argument for `slice`. No simulation scope may be open.
void native_ordinary_camera_evaluate(NativeOrdinaryCameraState& state, std::uint8_t* rdram, guest_context* ctx,
                                     const native_time::SimulationSlice& slice, std::uint32_t routine_address,
                                     guest_func routine);

// The camera dispatch hook's work: a direct call outside a slice, else the evaluation above on
// this thread's state of the camera.
void native_camera_dispatch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine_address, guest_func routine);
// Forgets this thread's camera states; at every session reset and finish.
void native_ordinary_camera_reset();

// Fills the registry's slots of the camera dispatch and its reset.
void install_ordinary_camera_hooks();

}  // namespace velm::native_camera
