// The Vulkan back end's entry: loads the system's Vulkan loader at run time, creates one instance
// and lists the physical devices.
#pragma once

#include <volk.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "rhi/render_interface.h"

namespace platform {
class DynamicLibrary;
}

namespace rhi {

// The system's Vulkan loader, which the system finds by this name.
#if defined(_WIN32)
inline constexpr const char* kVulkanLoaderLibrary = "vulkan-1.dll";
#else
inline constexpr const char* kVulkanLoaderLibrary = "libvulkan.so.1";
#endif

struct VulkanInterfaceOptions {
    std::string loaderLibrary = kVulkanLoaderLibrary;
    // Enables the Khronos validation layer when it is installed; its errors are printed and counted.
    bool validation = false;
    // With validation, also checks the hazards between commands, submissions and presents that
    // barriers, semaphores and fences must order.
    bool synchronizationValidation = false;
};

struct VulkanDeviceOptions {
    // Where the pipeline cache lives between runs; empty keeps no cache.
    std::string pipelineCachePath;
};

// Null when Vulkan cannot be initialised. Validation follows the VELM_VULKAN_VALIDATION
// environment variable ("1" enables it).
std::unique_ptr<RenderInterface> createVulkanInterface();
std::unique_ptr<RenderInterface> createVulkanInterface(const VulkanInterfaceOptions& options);

class VulkanInterface : public RenderInterface {
public:
    explicit VulkanInterface(const VulkanInterfaceOptions& options);
    ~VulkanInterface() override;

    std::unique_ptr<RenderDevice> createDevice(const std::string& preferredDeviceName) override;
    std::unique_ptr<RenderDevice> createDevice(const std::string& preferredDeviceName,
                                               const VulkanDeviceOptions& options);
    const std::vector<std::string>& getDeviceNames() const override { return deviceNames_; }
    const RenderInterfaceCapabilities& getCapabilities() const override { return capabilities_; }

    bool isValid() const { return instance != VK_NULL_HANDLE; }
    // Validation-layer errors seen since the instance was created.
    uint32_t validationErrorCount() const { return validationErrors_.load(); }
    // Every validation message seen, warnings included.
    uint32_t validationMessageCount() const { return validationMessages_.load(); }
    bool validationEnabled() const { return messenger_ != VK_NULL_HANDLE; }
    bool synchronizationValidationEnabled() const { return synchronizationValidation_; }

    VkInstance instance = VK_NULL_HANDLE;
    VkApplicationInfo appInfo{};

private:
    bool loadLoader(const std::string& library);
    bool createInstance(const VulkanInterfaceOptions& options);
    void createValidationMessenger();
    static VKAPI_ATTR VkBool32 VKAPI_CALL onValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                              VkDebugUtilsMessageTypeFlagsEXT types,
                                                              const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                              void* userData);

    std::unique_ptr<platform::DynamicLibrary> loader_;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    std::atomic<uint32_t> validationErrors_{0};
    std::atomic<uint32_t> validationMessages_{0};
    bool synchronizationValidation_ = false;
    RenderInterfaceCapabilities capabilities_;
    std::vector<std::string> deviceNames_;
};

}  // namespace rhi
