#include "test_support/world_stick.h"

#include "game/section03/camera_services.h"

#include <cmath>
#include <numbers>

namespace test_support {

// The update turns the stick (sx, sy) by 360 - yaw about +y and walks toward the result's
// (x, -z): along (sx cos yaw - sy sin yaw, -sx sin yaw - sy cos yaw). That map is its own
// inverse up to the sign of z, which gives the stick for a wanted direction.
StickDirection stick_along(GuestMemory mem, float dx, float dz) {
    const double length = std::hypot(double{dx}, double{dz});
    if (length == 0.0) {
        return {};
    }
    namespace camera = game::section03::camera;
    const double yaw = static_cast<double>(static_cast<float>(camera::velm_camera{mem, camera::kWorldCamera}.yaw)) *
                       std::numbers::pi / 180.0;
    const double ux = dx / length;
    const double uz = dz / length;
    return {ux * std::cos(yaw) - uz * std::sin(yaw), -ux * std::sin(yaw) - uz * std::cos(yaw)};
}

}  // namespace test_support
