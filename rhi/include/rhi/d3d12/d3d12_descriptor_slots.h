// Where each descriptor of a descriptor set lives in the device's two shader-visible heaps. The
// counting follows the root signature's table offsets (d3d12_root_layout.h): a set's range in a
// heap starts where its table points, so slot n of the set is table entry n.
#pragma once

#include <cstdint>
#include <vector>

#include "rhi/render_types.h"

namespace rhi {

struct D3D12DescriptorSlots {
    std::vector<uint32_t> descriptorTypes;        // RenderDescriptorRangeType of each entry
    std::vector<uint32_t> descriptorHeapIndices;  // slot of each entry, relative to the set's range
    std::vector<uint8_t> immutableEntries;        // 1 for an immutable sampler: it has no slot
    uint32_t cbvSrvUavCount = 0;
    uint32_t samplerCount = 0;
    uint32_t lastIndex = 0;
};

struct D3D12DescriptorSlot {
    RenderDescriptorRangeType type = RenderDescriptorRangeType::UNKNOWN;
    bool inSamplerHeap = false;
    uint32_t relativeSlot = 0;  // add the set's offset in that heap
    // False for an immutable sampler (its entry borrows the next slot of another descriptor) and
    // for an index past the set's descriptors (the slot belongs to the next set): a write there
    // would overwrite that descriptor.
    bool writable = false;
};

D3D12DescriptorSlots planD3D12DescriptorSlots(const RenderDescriptorSetDesc& desc);

// Indices past the last entry address consecutive slots of the last range (the boundless one).
// A set without any descriptor answers UNKNOWN.
D3D12DescriptorSlot d3d12DescriptorSlot(const D3D12DescriptorSlots& slots, uint32_t descriptorIndex);

}  // namespace rhi
