// The interface's start on the system's loader, which needs a driver but no device.
#include <gtest/gtest.h>

#include <string>

#include "platform/dynamic_library.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace rhi {
namespace {

TEST(VulkanInterfaceCreation, MissingLoaderIsReportedAndGivesNoInterface) {
    VulkanInterfaceOptions options;
    options.loaderLibrary = std::string("vulkan-loader-that-does-not-exist") + platform::kDynamicLibrarySuffix;
    testing::internal::CaptureStderr();
    auto created = createVulkanInterface(options);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(printed, "volkInitialize failed with error code 0xFFFFFFFD.\n");
}

// The loader is found by its system name, and the instance it makes can make this window system's
// surfaces: their creation is an entry point of the instance only once its extension is enabled.
TEST(VulkanInterfaceCreation, TheSystemsLoaderMakesAnInstanceForThisWindowSystem) {
#if defined(_WIN32)
    const char* const surfaceCreation = "vkCreateWin32SurfaceKHR";
    EXPECT_STREQ(kVulkanLoaderLibrary, "vulkan-1.dll");
#else
    const char* const surfaceCreation = "vkCreateXlibSurfaceKHR";
#endif
    const std::unique_ptr<RenderInterface> created = createVulkanInterface(VulkanInterfaceOptions{});
    ASSERT_NE(created, nullptr);
    const auto& vulkan = static_cast<const VulkanInterface&>(*created);
    EXPECT_EQ(vulkan.getCapabilities().shaderFormat, RenderShaderFormat::SPIRV);
    EXPECT_FALSE(vulkan.getDeviceNames().empty());
    EXPECT_NE(vkGetInstanceProcAddr(vulkan.instance, surfaceCreation), nullptr);
    EXPECT_EQ(vkGetInstanceProcAddr(vulkan.instance, "vkCreateAndroidSurfaceKHR"), nullptr)
        << "an extension never enabled must have no entry point, or the check above shows nothing";
}

}  // namespace
}  // namespace rhi
