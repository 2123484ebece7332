// The configured graphics API on Windows: Automatic is Direct3D 12, but Vulkan under Wine, and
// every other value stays. tools/test-windows.sh says that it runs the tests under Wine
// (VELM_UNDER_WINE=1), so the answer is checked against what the stage knows, not against the
// detection itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/process.h"
#include "prism/configuration.h"

namespace prism_test {
namespace {

using API = Prism::UserConfiguration::GraphicsAPI;

bool stageRunsUnderWine() {
    const char* said = std::getenv("VELM_UNDER_WINE");
    return said != nullptr && std::strcmp(said, "1") == 0;
}

TEST(GraphicsAPIResolution, AutomaticIsDirect3D12OnWindowsAndVulkanUnderWine) {
    EXPECT_EQ(platform::runs_under_wine(), stageRunsUnderWine());
    const struct {
        API configured;
        API resolved;
    } cases[] = {
        {API::Automatic, stageRunsUnderWine() ? API::Vulkan : API::D3D12},
        {API::D3D12, API::D3D12},
        {API::Vulkan, API::Vulkan},
        {API::Metal, API::Metal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::UserConfiguration::resolveGraphicsAPI(c.configured), c.resolved) << int(c.configured);
    }
}

}  // namespace
}  // namespace prism_test
