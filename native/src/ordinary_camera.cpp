#include "native/ordinary_camera.h"

#include "native/simulation_scope.h"

#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"

#include <algorithm>
#include <stdexcept>

namespace velm::native_camera {

namespace {

// The camera's target, its pitch, yaw and third angle word, and its distance.
constexpr NativeCameraRange kCameraFields[] = {{0, 12}, {24, 12}, {48, 4}};
constexpr std::uint32_t kCameraFieldsLength = 28;

// Calls `visit(key_index, guest_address)` for every byte of the key, in key order.
template <typename Visit>
void for_each_key_byte(std::uint32_t camera, const NativeCameraRanges& ranges, Visit&& visit) {
    std::size_t index = 0;
    const auto cover = [&](std::uint32_t address, std::uint32_t length) {
        for (std::uint32_t i = 0; i < length; ++i) {
            visit(index++, address + i);
        }
    };
    for (const NativeCameraRange& field : kCameraFields) {
        cover(camera + field.address, field.length);
    }
    for (const NativeCameraRange& range : ranges.extra) {
        cover(range.address, range.length);
    }
    for (const NativeCameraRange& range : ranges.common) {
        cover(range.address, range.length);
    }
}

// True when the keys differ only in the bytes from `from` on.
bool differ_only_after(const NativeCameraKey& a, const NativeCameraKey& b, std::uint32_t from) {
    return std::equal(a.begin(), a.begin() + from, b.begin());
}

}  // namespace

bool native_camera_pointer_valid(std::uint32_t camera) {
    const std::uint32_t offset = camera - kCameraRecords;
    return offset <= (kCameraCount - 1) * kCameraRecordSize && offset % kCameraRecordSize == 0;
}

std::uint32_t NativeCameraRanges::own_length() const {
    std::uint32_t length = kCameraFieldsLength;
    for (const NativeCameraRange& range : extra) {
        length += range.length;
    }
    return length;
}

NativeCameraKey native_ordinary_camera_key(std::uint8_t* rdram, std::uint32_t camera,
                                           const NativeCameraRanges& ranges) {
    const GuestMemory mem{rdram};
    NativeCameraKey key{};
    for_each_key_byte(camera, ranges, [&](std::size_t index, std::uint32_t address) { key[index] = mem.u8(address); });
    return key;
}

void native_ordinary_camera_restore(std::uint8_t* rdram, std::uint32_t camera, const NativeCameraRanges& ranges,
                                    const NativeCameraKey& key) {
    const GuestMemory mem{rdram};
    for_each_key_byte(camera, ranges,
                      [&](std::size_t index, std::uint32_t address) { mem.set_u8(address, key[index]); });
}

bool NativeCameraContinuity::continued_by(const native_time::SimulationSlice& slice) const {
    return slice.tick_index == next_tick_index && slice.offset == next_offset && slice.tick_length == tick_length;
}

void NativeCameraContinuity::record(const native_time::SimulationSlice& slice) {
    has_previous = true;
    tick_length = slice.tick_length;
    if (slice.ends_source_tick()) {
        next_tick_index = slice.tick_index + 1;
        next_offset = 0;
    } else {
        next_tick_index = slice.tick_index;
        next_offset = slice.offset + slice.duration;
    }
}

void native_ordinary_camera_evaluate(NativeOrdinaryCameraState& state, std::uint8_t* rdram, guest_context* ctx,
                                     const native_time::SimulationSlice& slice, std::uint32_t routine_address,
                                     guest_func routine) {
    if (rdram == nullptr || ctx == nullptr || routine == nullptr ||
        native_time::native_time_current_slice() != nullptr) {
        throw std::invalid_argument("Invalid ordinary camera evaluation");
    }
    { const native_time::ContinuousSimulationScope validation(slice); }
    const NativeCameraRanges* ranges = native_ordinary_camera_ranges(routine_address);
    if (ranges == nullptr) {
        throw std::invalid_argument("Unreviewed ordinary camera root");
    }
    const std::uint32_t camera = NativeHookSite{ctx}.a0;
    if (!native_camera_pointer_valid(camera)) {
        throw std::invalid_argument("Invalid ordinary camera pointer");
    }
    if (state.continuity.has_previous && !state.continuity.continued_by(slice)) {
        throw std::logic_error("Non-contiguous camera time");
    }

    const NativeCameraKey key = native_ordinary_camera_key(rdram, camera, *ranges);
    if (slice.offset == 0) {
        state.tick_start_key = key;
        state.holding_tick_start = true;
    } else {
        const bool same_routine =
            state.continuity.has_previous && state.last_mode == routine_address && state.last_camera == camera;
        const std::uint32_t own = ranges->own_length();
        // The game may move a shared word between slices; the tick's last slice then starts from
        // the moved value, since the whole tick is being settled anyway.
        const bool shared_moved = slice.ends_source_tick() && differ_only_after(key, state.last_key, own);
        const bool holds = state.holding_tick_start && same_routine && (key == state.last_key || shared_moved);
        if (holds) {
            if (key != state.last_key) {
                std::copy(key.begin() + own, key.end(), state.tick_start_key.begin() + own);
            }
            native_ordinary_camera_restore(rdram, camera, *ranges, state.tick_start_key);
        } else {
            state.holding_tick_start = false;
        }
    }

    {
        const native_time::SimulationSlice evaluated =
            state.holding_tick_start
                ? native_time::SimulationSlice{slice.offset + slice.duration, slice.tick_length, slice.tick_index, 0}
                : slice;
        const native_time::ContinuousSimulationScope scope(evaluated);
        routine(rdram, ctx);
    }

    state.last_key = native_ordinary_camera_key(rdram, camera, *ranges);
    state.last_mode = routine_address;
    state.last_camera = camera;
    state.continuity.record(slice);
}

}  // namespace velm::native_camera
