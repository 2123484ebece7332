#include "d3d12_memory.h"

namespace rhi {

namespace d3d12_memory {

constexpr uint64_t kHeapSize = D3D12HeapList::kPageSize * D3D12HeapList::kPagesPerHeap;

bool sameHeapKind(const D3D12_HEAP_PROPERTIES& a, const D3D12_HEAP_PROPERTIES& b) {
    return a.Type == b.Type && a.CPUPageProperty == b.CPUPageProperty &&
           a.MemoryPoolPreference == b.MemoryPoolPreference;
}

}  // namespace d3d12_memory

D3D12HeapList::D3D12HeapList(ID3D12Device* device, const D3D12_HEAP_PROPERTIES& properties, uint32_t minHeaps,
                             uint32_t maxHeaps)
    : device_(device), properties_(properties), maxHeaps_(maxHeaps) {
    for (uint32_t i = 0; i < minHeaps; ++i) {
        const HRESULT result = addHeap();
        if (FAILED(result)) {
            reportD3D12Failure("CreatePool", result);
            valid_ = false;
            return;
        }
    }
}

D3D12HeapList::~D3D12HeapList() {
    for (Heap& heap : heaps_) {
        releaseD3D12(heap.heap);
    }
}

HRESULT D3D12HeapList::addHeap() {
    D3D12_HEAP_DESC desc = {};
    desc.SizeInBytes = d3d12_memory::kHeapSize;
    desc.Properties = properties_;
    desc.Alignment = D3D12_DEFAULT_RESOURCE_PLACEMENT_ALIGNMENT;
    desc.Flags = D3D12_HEAP_FLAG_ALLOW_ONLY_BUFFERS;
    Heap heap;
    const HRESULT result = device_->CreateHeap(&desc, IID_PPV_ARGS(&heap.heap));
    if (FAILED(result)) {
        return result;
    }
    heap.pages = std::make_unique<D3D12FreeBlocks>(kPagesPerHeap);
    heaps_.push_back(std::move(heap));
    return S_OK;
}

HRESULT D3D12HeapList::placeBuffer(const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES state,
                                   ID3D12Resource** resource, D3D12Allocation& allocation) {
    const uint32_t pages = uint32_t((desc.Width + kPageSize - 1) / kPageSize);
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t heapIndex = 0;
    uint32_t first = D3D12FreeBlocks::kNoSpace;
    for (; heapIndex < heaps_.size() && first == D3D12FreeBlocks::kNoSpace; ++heapIndex) {
        first = heaps_[heapIndex].pages->allocate(pages);
    }
    if (first == D3D12FreeBlocks::kNoSpace) {
        if (maxHeaps_ != 0 && heaps_.size() >= maxHeaps_) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = addHeap();
        if (FAILED(result)) {
            return result;
        }
        first = heaps_.back().pages->allocate(pages);
        heapIndex = uint32_t(heaps_.size());
    }
    --heapIndex;
    const HRESULT result = device_->CreatePlacedResource(heaps_[heapIndex].heap, uint64_t(first) * kPageSize, &desc,
                                                         state, nullptr, IID_PPV_ARGS(resource));
    if (FAILED(result)) {
        heaps_[heapIndex].pages->free(first, pages);
        return result;
    }
    allocation = {this, heapIndex, first, pages};
    return S_OK;
}

void D3D12HeapList::free(const D3D12Allocation& allocation) {
    std::lock_guard<std::mutex> lock(mutex_);
    heaps_[allocation.heapIndex].pages->free(allocation.firstPage, allocation.pageCount);
}

D3D12Memory::D3D12Memory(ID3D12Device* device) : device_(device) {}

D3D12HeapList* D3D12Memory::listOf(const D3D12_HEAP_PROPERTIES& properties) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& list : lists_) {
        if (d3d12_memory::sameHeapKind(list->properties(), properties)) {
            return list.get();
        }
    }
    lists_.push_back(std::make_unique<D3D12HeapList>(device_, properties, 0, 0));
    return lists_.back().get();
}

HRESULT D3D12Memory::createBuffer(const D3D12_RESOURCE_DESC& desc, const D3D12_HEAP_PROPERTIES& properties,
                                  D3D12_RESOURCE_STATES state, bool committed, D3D12HeapList* heapList,
                                  ID3D12Resource** resource, D3D12Allocation& allocation) {
    allocation = {};
    if (heapList != nullptr && !heapList->isValid()) {
        return E_FAIL;
    }
    if (!committed && desc.Width <= d3d12_memory::kHeapSize) {
        D3D12HeapList* list = heapList != nullptr ? heapList : listOf(properties);
        return list->placeBuffer(desc, state, resource, allocation);
    }
    const D3D12_HEAP_PROPERTIES& heap = heapList != nullptr ? heapList->properties() : properties;
    return device_->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr, IID_PPV_ARGS(resource));
}

HRESULT D3D12Memory::createTexture(const D3D12_RESOURCE_DESC& desc, const D3D12_HEAP_PROPERTIES& properties,
                                   const D3D12_CLEAR_VALUE* clearValue, ID3D12Resource** resource) {
    return device_->CreateCommittedResource(&properties, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_COMMON,
                                            clearValue, IID_PPV_ARGS(resource));
}

void D3D12Memory::release(ID3D12Resource*& resource, D3D12Allocation& allocation) {
    releaseD3D12(resource);
    if (allocation.heapList != nullptr) {
        allocation.heapList->free(allocation);
        allocation = {};
    }
}

}  // namespace rhi
