// Specialisation data of a pipeline's stages: the constants' entries and values, kept alive for
// the creation call that points at them.
#pragma once

#include <volk.h>

#include <vector>

#include "rhi/render_types.h"

namespace rhi {

struct VulkanSpecialization {
    std::vector<VkSpecializationMapEntry> entries;
    std::vector<uint32_t> values;
    VkSpecializationInfo info{};

    const VkSpecializationInfo* fill(const RenderSpecConstant* constants, uint32_t count) {
        entries.clear();
        values.clear();
        if (count == 0) {
            return nullptr;
        }
        for (uint32_t i = 0; i < count; i++) {
            entries.push_back({constants[i].index, 4 * i, 4});
            values.push_back(constants[i].value);
        }
        info = {count, entries.data(), values.size() * sizeof(uint32_t), values.data()};
        return &info;
    }
};

}  // namespace rhi
