// The Vulkan back end under the validation layer with its synchronization checks, for programs
// that hand the renderer application its render interface: when the interface goes, it leaves
// the number of validation messages it saw where the test reads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rhi/vulkan/vulkan_interface.h"
#include "vulkan_fixture.h"

namespace prism_test {

class ValidatedInterface final : public rhi::RenderInterface {
public:
    // Null without a Vulkan loader, driver or validation layer.
    static std::unique_ptr<rhi::RenderInterface> create(uint32_t* messages) {
        std::unique_ptr<rhi::RenderInterface> created =
            rhi::createVulkanInterface(rhi::test::validatedInterfaceOptions());
        if (created == nullptr) {
            return nullptr;
        }
        std::unique_ptr<rhi::VulkanInterface> vulkan(static_cast<rhi::VulkanInterface*>(created.release()));
        if (!vulkan->validationEnabled()) {
            return nullptr;
        }
        return std::make_unique<ValidatedInterface>(std::move(vulkan), messages);
    }

    ValidatedInterface(std::unique_ptr<rhi::VulkanInterface> inner, uint32_t* messages)
        : inner_(std::move(inner)), messages_(messages) {}
    ~ValidatedInterface() override { *messages_ = inner_->validationMessageCount(); }
    std::unique_ptr<rhi::RenderDevice> createDevice(const std::string& name) override {
        return inner_->createDevice(name);
    }
    const std::vector<std::string>& getDeviceNames() const override { return inner_->getDeviceNames(); }
    const rhi::RenderInterfaceCapabilities& getCapabilities() const override { return inner_->getCapabilities(); }

private:
    std::unique_ptr<rhi::VulkanInterface> inner_;
    uint32_t* messages_;
};

}  // namespace prism_test
