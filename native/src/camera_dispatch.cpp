// The camera mode dispatch: outside a slice the game's routine runs as on the console; inside one
// the ordinary camera evaluation settles it against the tick's start. A slice that does not follow
// the camera's last one (a skipped stretch, a new timeline) starts the camera afresh instead of
// failing.
#include "native/hook_boundary.h"
#include "native/modern_camera.h"
#include "native/ordinary_camera.h"
#include "native/simulation_scope.h"

#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/native_programs.h"

#include <array>
#include <stdexcept>
#include <type_traits>

namespace velm::native_camera {

namespace {

struct CameraThreadState {
    std::array<NativeOrdinaryCameraState, kCameraCount> cameras{};
    std::array<NativeCameraContinuity, kCameraCount> dispatch{};
};

static_assert(std::is_trivially_destructible_v<CameraThreadState>);
thread_local CameraThreadState t_cameras;

}  // namespace

void native_camera_dispatch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine_address,
                            guest_func routine) {
    if (native_camera_modern_dispatch(rdram, ctx, routine_address)) {
        t_cameras = {};
        return;
    }
    const native_time::SimulationSlice* open = native_time::native_time_current_slice();
    if (open == nullptr) {
        routine(rdram, ctx);
        return;
    }
    const std::uint32_t camera = NativeHookSite{ctx}.a0;
    if (!native_camera_pointer_valid(camera)) {
        throw std::logic_error("Invalid camera dispatch pointer");
    }
    const std::uint32_t index = (camera - kCameraRecords) / kCameraRecordSize;
    const native_time::SimulationSlice slice = *open;
    NativeCameraContinuity& dispatch = t_cameras.dispatch[index];
    if (dispatch.has_previous && !dispatch.continued_by(slice)) {
        t_cameras.cameras[index].continuity = {};
    }
    {
        const native_time::SubsystemSuspension suspension;
        native_ordinary_camera_evaluate(t_cameras.cameras[index], rdram, ctx, slice, routine_address, routine);
    }
    dispatch.record(slice);
}

void native_ordinary_camera_reset() { t_cameras = {}; }

void install_ordinary_camera_hooks() {
    ::velm_native_camera_dispatch.install(native_session::guarded<native_camera_dispatch>);
    ::native_ordinary_camera_reset.install(native_ordinary_camera_reset);
}

}  // namespace velm::native_camera
