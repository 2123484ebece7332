#include "rhi/d3d12/d3d12_descriptor_slots.h"

#include <algorithm>

namespace rhi {

D3D12DescriptorSlots planD3D12DescriptorSlots(const RenderDescriptorSetDesc& desc) {
    D3D12DescriptorSlots slots;
    const uint32_t fixedRanges = desc.lastRangeIsBoundless && desc.descriptorRangesCount > 0
                                     ? desc.descriptorRangesCount - 1
                                     : desc.descriptorRangesCount;
    for (uint32_t r = 0; r < fixedRanges; ++r) {
        const RenderDescriptorRange& range = desc.descriptorRanges[r];
        for (uint32_t d = 0; d < range.count; ++d) {
            slots.descriptorTypes.push_back(uint32_t(range.type));
            slots.immutableEntries.push_back(range.immutableSampler != nullptr ? 1 : 0);
            if (range.immutableSampler != nullptr) {
                // Static samplers live in the root signature; the entry keeps the next slot
                // without taking it, and nothing is ever written there.
                slots.descriptorHeapIndices.push_back(slots.cbvSrvUavCount);
            } else if (range.type == RenderDescriptorRangeType::SAMPLER) {
                slots.descriptorHeapIndices.push_back(slots.samplerCount++);
            } else {
                slots.descriptorHeapIndices.push_back(slots.cbvSrvUavCount++);
            }
        }
    }
    if (fixedRanges < desc.descriptorRangesCount) {
        const RenderDescriptorRange& range = desc.descriptorRanges[fixedRanges];
        slots.descriptorTypes.push_back(uint32_t(range.type));
        slots.immutableEntries.push_back(0);
        uint32_t& heapCount =
            range.type == RenderDescriptorRangeType::SAMPLER ? slots.samplerCount : slots.cbvSrvUavCount;
        slots.descriptorHeapIndices.push_back(heapCount);
        heapCount += desc.boundlessRangeSize;
    }
    slots.lastIndex = slots.descriptorTypes.empty() ? 0 : uint32_t(slots.descriptorTypes.size() - 1);
    return slots;
}

D3D12DescriptorSlot d3d12DescriptorSlot(const D3D12DescriptorSlots& slots, uint32_t descriptorIndex) {
    if (slots.descriptorTypes.empty()) {
        return {};
    }
    const uint32_t entry = std::min(descriptorIndex, slots.lastIndex);
    D3D12DescriptorSlot slot;
    slot.type = RenderDescriptorRangeType(slots.descriptorTypes[entry]);
    slot.inSamplerHeap = slot.type == RenderDescriptorRangeType::SAMPLER;
    slot.relativeSlot = slots.descriptorHeapIndices[entry] + (descriptorIndex - entry);
    // An index past the set's declared descriptors would land in the next set's range.
    const uint32_t heapCount = slot.inSamplerHeap ? slots.samplerCount : slots.cbvSrvUavCount;
    slot.writable = slots.immutableEntries[entry] == 0 && slot.relativeSlot < heapCount;
    return slot;
}

}  // namespace rhi
