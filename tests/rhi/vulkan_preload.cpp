// Compiled into every program on the Vulkan fixture. With each case in a process of its own, the
// parent loads the Vulkan drivers and layers once, by making and ending an instance as the
// fixture does, and keeps them loaded: each case's instance then finds them in place instead of
// loading, relocating and initialising them again, a third of a device case's start.

#include "test_support/each_case.h"
#include "vulkan_fixture.h"

namespace {

void load_vulkan_modules() {
    if (const auto created = rhi::createVulkanInterface(rhi::test::validatedInterfaceOptions())) {
        rhi::test::pinVulkanModules();
    }
}

const bool vulkan_modules_preloaded = (test_support::add_each_case_preparation(&load_vulkan_modules), true);

}  // namespace
