// What the configuration's Automatic graphics API becomes on this system.
#include "platform/process.h"
#include "prism/configuration.h"

namespace Prism {

UserConfiguration::GraphicsAPI UserConfiguration::resolveGraphicsAPI(GraphicsAPI graphicsAPI) {
    if (graphicsAPI != GraphicsAPI::Automatic) {
        return graphicsAPI;
    }
#if defined(_WIN32)
    // Wine's Direct3D 12 is a translation to Vulkan, so under Wine Vulkan itself goes first.
    return platform::runs_under_wine() ? GraphicsAPI::Vulkan : GraphicsAPI::D3D12;
#else
    // Vulkan is the one API of the render interface off Windows.
    return GraphicsAPI::Vulkan;
#endif
}

const char* UserConfiguration::automaticGraphicsAPIReason() {
#if defined(_WIN32)
    return platform::runs_under_wine() ? "under Wine, Direct3D 12 is itself a translation to Vulkan"
                                       : "Direct3D 12 is the system's own API";
#else
    return "Vulkan is the one API here";
#endif
}

}  // namespace Prism
