// The renderer's set-up on Windows with the real back ends: this build holds no Direct3D 12
// shaders, so Direct3D 12 set by hand stops the start with a message saying so, before any device
// is made, instead of drawing a black window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "off_disk_application.h"
#include "prism/application/application.h"

namespace prism_test {
namespace {

TEST(Direct3D12ShaderSet, Direct3D12SetByHandWithoutItsShadersSaysSoAndMakesNoDevice) {
    Prism::ApplicationBackends backends;
    bool interfaceMade = false;
    backends.createD3D12Interface = [&interfaceMade, real = backends.createD3D12Interface] {
        std::unique_ptr<rhi::RenderInterface> made = real();
        interfaceMade = made != nullptr;
        return made;
    };
    OffDiskApplication offDisk(std::move(backends), Prism::UserConfiguration::GraphicsAPI::D3D12);
    std::string errors;
    const uint32_t result = offDisk.setup(errors);
    if (!interfaceMade && std::getenv("VELM_REQUIRE_D3D12_DEVICE") == nullptr) {
        GTEST_SKIP() << "DXGI made no factory (Wine's DXGI needs an X display to make one)";
    }
    ASSERT_TRUE(interfaceMade);
    EXPECT_EQ(result, Prism::SetupError::kNoShaders);
    EXPECT_NE(errors.find("Prism: Direct3D 12 cannot draw the game: this build has no shaders for it. Set the "
                          "graphics API to Automatic to draw with one that has them.\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(offDisk.application.device, nullptr);
    EXPECT_EQ(errors.find("Graphics API: "), std::string::npos) << errors;
}

}  // namespace
}  // namespace prism_test
