#include <gtest/gtest.h>

#include "rhi/d3d12/d3d12_descriptor_slots.h"

namespace {

using namespace rhi;
using T = RenderDescriptorRangeType;

RenderDescriptorRange slotRange(T type, uint32_t count, const RenderSampler* const* immutable = nullptr) {
    RenderDescriptorRange r;
    r.type = type;
    r.count = count;
    r.immutableSampler = immutable;
    return r;
}

RenderDescriptorSetDesc slotSet(const RenderDescriptorRange* ranges, uint32_t count) {
    RenderDescriptorSetDesc desc;
    desc.descriptorRanges = ranges;
    desc.descriptorRangesCount = count;
    return desc;
}

void expectSlot(const D3D12DescriptorSlots& slots, uint32_t index, T type, bool samplerHeap, uint32_t slot) {
    const D3D12DescriptorSlot found = d3d12DescriptorSlot(slots, index);
    EXPECT_EQ(found.type, type) << "index " << index;
    EXPECT_EQ(found.inSamplerHeap, samplerHeap) << "index " << index;
    EXPECT_EQ(found.relativeSlot, slot) << "index " << index;
    EXPECT_TRUE(found.writable) << "index " << index;
}

TEST(D3D12DescriptorSlots, SamplersCountInTheirOwnHeap) {
    const RenderDescriptorRange ranges[] = {slotRange(T::CONSTANT_BUFFER, 2), slotRange(T::SAMPLER, 1),
                                            slotRange(T::TEXTURE, 3)};
    const D3D12DescriptorSlots slots = planD3D12DescriptorSlots(slotSet(ranges, 3));
    EXPECT_EQ(slots.cbvSrvUavCount, 5u);
    EXPECT_EQ(slots.samplerCount, 1u);
    EXPECT_EQ(slots.lastIndex, 5u);
    expectSlot(slots, 1, T::CONSTANT_BUFFER, false, 1);
    expectSlot(slots, 2, T::SAMPLER, true, 0);
    expectSlot(slots, 3, T::TEXTURE, false, 2);
    expectSlot(slots, 5, T::TEXTURE, false, 4);
}

TEST(D3D12DescriptorSlots, ImmutableSamplersTakeNoSlotAndCannotBeWritten) {
    const RenderSampler* const sampler = reinterpret_cast<const RenderSampler*>(0x10);
    const RenderDescriptorRange ranges[] = {slotRange(T::TEXTURE, 3), slotRange(T::SAMPLER, 1, &sampler),
                                            slotRange(T::SAMPLER, 1, &sampler), slotRange(T::CONSTANT_BUFFER, 1)};
    const D3D12DescriptorSlots slots = planD3D12DescriptorSlots(slotSet(ranges, 4));
    EXPECT_EQ(slots.cbvSrvUavCount, 4u);
    EXPECT_EQ(slots.samplerCount, 0u);
    // The constant buffer sits where the root signature's table offset puts it.
    expectSlot(slots, 5, T::CONSTANT_BUFFER, false, 3);
    // The immutable samplers' entries borrow the constant buffer's slot: a write there would
    // replace the constant buffer's descriptor.
    EXPECT_FALSE(d3d12DescriptorSlot(slots, 3).writable);
    EXPECT_FALSE(d3d12DescriptorSlot(slots, 4).writable);
}

TEST(D3D12DescriptorSlots, ABoundlessLastRangeReservesItsSizeAndIndexesOnward) {
    const RenderDescriptorRange ranges[] = {slotRange(T::CONSTANT_BUFFER, 1), slotRange(T::TEXTURE, 1)};
    RenderDescriptorSetDesc desc = slotSet(ranges, 2);
    desc.lastRangeIsBoundless = true;
    desc.boundlessRangeSize = 8192;
    const D3D12DescriptorSlots slots = planD3D12DescriptorSlots(desc);
    EXPECT_EQ(slots.cbvSrvUavCount, 8193u);
    EXPECT_EQ(slots.lastIndex, 1u);
    expectSlot(slots, 1, T::TEXTURE, false, 1);
    expectSlot(slots, 1 + 5, T::TEXTURE, false, 1 + 5);
    expectSlot(slots, 8192, T::TEXTURE, false, 8192);
    // One past the reserved range is the next set's first slot.
    EXPECT_FALSE(d3d12DescriptorSlot(slots, 8193).writable);
}

TEST(D3D12DescriptorSlots, AnIndexPastAFixedSetIsNotWritable) {
    const RenderDescriptorRange ranges[] = {slotRange(T::TEXTURE, 2), slotRange(T::SAMPLER, 2)};
    const D3D12DescriptorSlots slots = planD3D12DescriptorSlots(slotSet(ranges, 2));
    expectSlot(slots, 3, T::SAMPLER, true, 1);
    EXPECT_FALSE(d3d12DescriptorSlot(slots, 4).writable);
    EXPECT_FALSE(d3d12DescriptorSlot(planD3D12DescriptorSlots(slotSet(nullptr, 0)), 0).writable);
}

}  // namespace
