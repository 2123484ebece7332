#pragma once
// The user settings the present thread follows, read from the queue threads' copy of the user
// configuration under its lock.

#include <cstdint>

#include "prism/configuration.h"
#include "prism/queues/vi_renderer.h"

namespace Prism {

struct UserPresentSettings {
    bool manualRefreshRate = false;
    uint32_t refreshRateTarget = 60;
    PresentFiltering filtering = PresentFiltering::AntiAliasedPixelScaling;
};

UserPresentSettings userPresentSettings(const UserConfiguration& configuration);

}  // namespace Prism
