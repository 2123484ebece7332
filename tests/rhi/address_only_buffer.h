// A buffer that is only a device address, for records that hold addresses (acceleration-structure
// geometries and instances) built without a device.
#pragma once

#include <memory>
#include <string>

#include "rhi/render_interface.h"

namespace rhi::test {

class AddressOnlyBuffer : public RenderBuffer {
public:
    explicit AddressOnlyBuffer(uint64_t address) : address(address) {}
    void* map(uint32_t, const RenderRange*) override { return nullptr; }
    void unmap(uint32_t, const RenderRange*) override {}
    std::unique_ptr<RenderBufferFormattedView> createBufferFormattedView(RenderFormat) override { return nullptr; }
    void setName(const std::string&) override {}
    uint64_t getDeviceAddress() const override { return address; }
    bool isValid() const override { return true; }

    uint64_t address;
};

}  // namespace rhi::test
