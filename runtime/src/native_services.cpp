// What the runtime puts into the seams at program start: its services to the native subsystems,
// which those reach through the native-hook registry since the native library does not link the
// runtime, and its own per-boot resets.
#include "osemu/pif.h"
#include "runtime/boot_resets.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/overlays.h"
#include "runtime/runtime.h"

namespace runtime {

void install_native_services() {
    native_runtime_request_reset.install(request_reset);
    register_boot_reset(BootResetOrder::kOverlayTracking, "overlay tracking",
                        [](std::uint8_t*, guest_context*) { overlay_tracking_reset(); });
    register_boot_reset(BootResetOrder::kSerialInterface, "serial interface",
                        [](std::uint8_t*, guest_context*) { osemu::si_reset(); });
}

}  // namespace runtime
