// The back end's GPU memory: buffers are placed resources in 64 MiB heaps of one heap kind, handed
// out in 64 KiB pages (the API's placement alignment) by best-fit ranges; textures, buffers larger
// than a heap and those asked to be committed are committed resources. A pool is a heap list of
// its own with its block limits.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "d3d12_api.h"
#include "rhi/d3d12/d3d12_free_blocks.h"

namespace rhi {

class D3D12HeapList;

struct D3D12Allocation {
    D3D12HeapList* heapList = nullptr;  // null for a committed resource
    uint32_t heapIndex = 0;
    uint32_t firstPage = 0;
    uint32_t pageCount = 0;
};

class D3D12HeapList {
public:
    static constexpr uint64_t kPageSize = 65536;
    static constexpr uint32_t kPagesPerHeap = 1024;

    D3D12HeapList(ID3D12Device* device, const D3D12_HEAP_PROPERTIES& properties, uint32_t minHeaps, uint32_t maxHeaps);
    ~D3D12HeapList();
    D3D12HeapList(const D3D12HeapList&) = delete;
    D3D12HeapList& operator=(const D3D12HeapList&) = delete;

    const D3D12_HEAP_PROPERTIES& properties() const { return properties_; }
    // A placed buffer in one of the heaps, a new heap when none has room and the limit allows.
    HRESULT placeBuffer(const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES state, ID3D12Resource** resource,
                        D3D12Allocation& allocation);
    void free(const D3D12Allocation& allocation);
    bool isValid() const { return valid_; }

private:
    struct Heap {
        ID3D12Heap* heap = nullptr;
        std::unique_ptr<D3D12FreeBlocks> pages;
    };
    HRESULT addHeap();

    ID3D12Device* device_;
    D3D12_HEAP_PROPERTIES properties_;
    uint32_t maxHeaps_;
    bool valid_ = true;
    std::mutex mutex_;
    std::vector<Heap> heaps_;
};

class D3D12Memory {
public:
    explicit D3D12Memory(ID3D12Device* device);

    // `heapList` null takes the memory's own list of the heap kind; a list whose heaps could not be
    // made (a failed pool) makes nothing.
    HRESULT createBuffer(const D3D12_RESOURCE_DESC& desc, const D3D12_HEAP_PROPERTIES& properties,
                         D3D12_RESOURCE_STATES state, bool committed, D3D12HeapList* heapList,
                         ID3D12Resource** resource, D3D12Allocation& allocation);
    HRESULT createTexture(const D3D12_RESOURCE_DESC& desc, const D3D12_HEAP_PROPERTIES& properties,
                          const D3D12_CLEAR_VALUE* clearValue, ID3D12Resource** resource);
    static void release(ID3D12Resource*& resource, D3D12Allocation& allocation);

    ID3D12Device* device() const { return device_; }

private:
    D3D12HeapList* listOf(const D3D12_HEAP_PROPERTIES& properties);

    ID3D12Device* device_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<D3D12HeapList>> lists_;
};

}  // namespace rhi
