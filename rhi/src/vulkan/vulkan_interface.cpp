#include "rhi/vulkan/vulkan_interface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/dynamic_library.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_selection.h"
#include "vulkan_report.h"
#include "vulkan_window_system.h"

namespace rhi {

namespace {

const char* const validationLayerName = "VK_LAYER_KHRONOS_validation";

const std::vector<const char*> requiredInstanceExtensions = {
    VK_KHR_SURFACE_EXTENSION_NAME,
    vulkan_window_system::kSurfaceExtension,
};
const std::unordered_set<std::string> optionalInstanceExtensions = [] {
    std::unordered_set<std::string> names;
    if (vulkan_window_system::kOptionalSurfaceExtension != nullptr) {
        names.insert(vulkan_window_system::kOptionalSurfaceExtension);
    }
    return names;
}();

bool layerHasValidationFeatures() {
    uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(validationLayerName, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateInstanceExtensionProperties(validationLayerName, &count, extensions.data());
    return std::any_of(extensions.begin(), extensions.end(), [](const VkExtensionProperties& extension) {
        return std::strcmp(extension.extensionName, VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME) == 0;
    });
}

}  // namespace

std::unique_ptr<RenderInterface> createVulkanInterface() {
    VulkanInterfaceOptions options;
    const char* validation = std::getenv("VELM_VULKAN_VALIDATION");
    options.validation = validation != nullptr && std::strcmp(validation, "1") == 0;
    return createVulkanInterface(options);
}

std::unique_ptr<RenderInterface> createVulkanInterface(const VulkanInterfaceOptions& options) {
    auto vulkanInterface = std::make_unique<VulkanInterface>(options);
    if (!vulkanInterface->isValid()) {
        return nullptr;
    }
    return vulkanInterface;
}

VulkanInterface::VulkanInterface(const VulkanInterfaceOptions& options) {
    if (!loadLoader(options.loaderLibrary)) {
        return;
    }
    if (!createInstance(options)) {
        return;
    }
    volkLoadInstance(instance);
    capabilities_.shaderFormat = RenderShaderFormat::SPIRV;

    uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(instance, &count, devices.data());
    for (VkPhysicalDevice device : devices) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(device, &properties);
        deviceNames_.emplace_back(properties.deviceName);
    }
}

VulkanInterface::~VulkanInterface() {
    if (messenger_ != VK_NULL_HANDLE) {
        vkDestroyDebugUtilsMessengerEXT(instance, messenger_, nullptr);
    }
    if (instance != VK_NULL_HANDLE) {
        vkDestroyInstance(instance, nullptr);
    }
}

bool VulkanInterface::loadLoader(const std::string& library) {
    loader_ = std::make_unique<platform::DynamicLibrary>(platform::DynamicLibrary::open_system(library));
    void* getInstanceProcAddr = loader_->symbol("vkGetInstanceProcAddr");
    if (getInstanceProcAddr == nullptr) {
        reportFailure("volkInitialize", VK_ERROR_INITIALIZATION_FAILED);
        return false;
    }
    volkInitializeCustom(reinterpret_cast<PFN_vkGetInstanceProcAddr>(getInstanceProcAddr));
    return true;
}

bool VulkanInterface::createInstance(const VulkanInterfaceOptions& options) {
    appInfo = {VK_STRUCTURE_TYPE_APPLICATION_INFO};
    appInfo.pApplicationName = "rhi";
    appInfo.applicationVersion = VK_MAKE_VERSION(1, 0, 0);
    appInfo.pEngineName = "rhi";
    appInfo.engineVersion = VK_MAKE_VERSION(1, 0, 0);

    uint32_t loaderVersion = 0;
    if (vkEnumerateInstanceVersion == nullptr) {
        std::fprintf(stderr, "Vulkan 1.1 is required by Rhi.\n");
        return false;
    }
    const VkResult versionResult = vkEnumerateInstanceVersion(&loaderVersion);
    if (versionResult != VK_SUCCESS) {
        reportFailure("vkEnumerateInstanceVersion", versionResult);
        return false;
    }
    const std::optional<uint32_t> apiVersion = requestedApiVersion(loaderVersion);
    if (!apiVersion) {
        std::fprintf(stderr, "Vulkan 1.1 is required by Rhi.\n");
        return false;
    }
    appInfo.apiVersion = *apiVersion;

    uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> available(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
    std::unordered_set<std::string> missing(requiredInstanceExtensions.begin(), requiredInstanceExtensions.end());
    std::vector<const char*> extensions(requiredInstanceExtensions.begin(), requiredInstanceExtensions.end());
    bool debugUtils = false;
    for (const VkExtensionProperties& extension : available) {
        missing.erase(extension.extensionName);
        const auto optional = optionalInstanceExtensions.find(extension.extensionName);
        if (optional != optionalInstanceExtensions.end()) {
            extensions.push_back(optional->c_str());
        }
        debugUtils = debugUtils || std::strcmp(extension.extensionName, VK_EXT_DEBUG_UTILS_EXTENSION_NAME) == 0;
    }
    if (!missing.empty()) {
        for (const std::string& name : missing) {
            std::fprintf(stderr, "Missing required extension: %s.\n", name.c_str());
        }
        std::fprintf(stderr, "Unable to create instance. Required extensions are missing.\n");
        return false;
    }

    std::vector<const char*> layers;
    bool validationFeatures = false;
    if (options.validation) {
        vkEnumerateInstanceLayerProperties(&count, nullptr);
        std::vector<VkLayerProperties> availableLayers(count);
        vkEnumerateInstanceLayerProperties(&count, availableLayers.data());
        bool found = false;
        for (const VkLayerProperties& layer : availableLayers) {
            found = found || std::strcmp(layer.layerName, validationLayerName) == 0;
        }
        if (found && debugUtils) {
            layers.push_back(validationLayerName);
            extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
            validationFeatures = options.synchronizationValidation && layerHasValidationFeatures();
            if (validationFeatures) {
                extensions.push_back(VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME);
            } else if (options.synchronizationValidation) {
                std::fprintf(stderr, "The validation layer cannot check synchronization.\n");
            }
        } else {
            std::fprintf(stderr, "Vulkan validation was asked for, but the validation layer is not installed.\n");
        }
    }

    const VkValidationFeatureEnableEXT enabledChecks[] = {VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT};
    VkValidationFeaturesEXT features{VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT};
    features.enabledValidationFeatureCount = 1;
    features.pEnabledValidationFeatures = enabledChecks;
    VkInstanceCreateInfo createInfo{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    createInfo.pNext = validationFeatures ? &features : nullptr;
    createInfo.pApplicationInfo = &appInfo;
    createInfo.enabledLayerCount = static_cast<uint32_t>(layers.size());
    createInfo.ppEnabledLayerNames = layers.data();
    createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    createInfo.ppEnabledExtensionNames = extensions.data();
    const VkResult result = vkCreateInstance(&createInfo, nullptr, &instance);
    if (result != VK_SUCCESS) {
        instance = VK_NULL_HANDLE;
        reportFailure("vkCreateInstance", result);
        return false;
    }
    if (layers.empty()) {
        return true;
    }
    synchronizationValidation_ = validationFeatures;
    // The messenger needs the instance's own entry points.
    volkLoadInstanceOnly(instance);
    createValidationMessenger();
    return true;
}

void VulkanInterface::createValidationMessenger() {
    VkDebugUtilsMessengerCreateInfoEXT createInfo{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
    createInfo.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    createInfo.messageType =
        VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
    createInfo.pfnUserCallback = &VulkanInterface::onValidationMessage;
    createInfo.pUserData = this;
    const VkResult result = vkCreateDebugUtilsMessengerEXT(instance, &createInfo, nullptr, &messenger_);
    if (result != VK_SUCCESS) {
        messenger_ = VK_NULL_HANDLE;
        reportFailure("vkCreateDebugUtilsMessengerEXT", result);
    }
}

VkBool32 VulkanInterface::onValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                              VkDebugUtilsMessageTypeFlagsEXT,
                                              const VkDebugUtilsMessengerCallbackDataEXT* data, void* userData) {
    auto* self = static_cast<VulkanInterface*>(userData);
    const bool error = (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0;
    self->validationMessages_++;
    if (error) {
        self->validationErrors_++;
    }
    std::fprintf(stderr, "Vulkan validation %s: %s\n", error ? "error" : "warning", data->pMessage);
    return VK_FALSE;
}

std::unique_ptr<RenderDevice> VulkanInterface::createDevice(const std::string& preferredDeviceName) {
    return createDevice(preferredDeviceName, VulkanDeviceOptions{});
}

std::unique_ptr<RenderDevice> VulkanInterface::createDevice(const std::string& preferredDeviceName,
                                                            const VulkanDeviceOptions& options) {
    auto device = std::make_unique<VulkanDevice>(this, preferredDeviceName, options);
    if (!device->isValid()) {
        return nullptr;
    }
    return device;
}

}  // namespace rhi
