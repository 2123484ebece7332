#include "prism/application/window_geometry.h"

namespace Prism {

namespace {

constexpr int32_t kNewClientWidth = 1280;
constexpr int32_t kNewClientHeight = 720;

}  // namespace

uint32_t normaliseRefreshRate(uint32_t rate, bool interlaced) {
    if (interlaced) {
        rate *= 2;
    }
    return rate % 10 == 9 ? rate + 1 : rate;
}

WindowRect centredWindowRect(int32_t screenWidth, int32_t screenHeight) {
    return {(screenWidth - kNewClientWidth) / 2, (screenHeight - kNewClientHeight) / 2, kNewClientWidth,
            kNewClientHeight};
}

}  // namespace Prism
