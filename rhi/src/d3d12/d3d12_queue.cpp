#include "d3d12_commands.h"
#include "d3d12_device.h"
#include "platform/thread_scratch.h"

namespace rhi {

namespace d3d12_queue {

thread_local platform::ThreadScratch<std::vector<ID3D12CommandList*>> listScratch;

}  // namespace d3d12_queue

D3D12CommandQueue::D3D12CommandQueue(D3D12Device* device, RenderCommandListType type) : device(device), type(type) {
    D3D12_COMMAND_QUEUE_DESC desc = {};
    switch (type) {
        case RenderCommandListType::DIRECT:
            desc.Type = D3D12_COMMAND_LIST_TYPE_DIRECT;
            break;
        case RenderCommandListType::COMPUTE:
            desc.Type = D3D12_COMMAND_LIST_TYPE_COMPUTE;
            break;
        case RenderCommandListType::COPY:
            desc.Type = D3D12_COMMAND_LIST_TYPE_COPY;
            break;
        default:
            return;
    }
    const HRESULT result = device->d3d->CreateCommandQueue(&desc, IID_PPV_ARGS(&commandQueue));
    if (FAILED(result)) {
        reportD3D12Failure("CreateCommandQueue", result);
        commandQueue = nullptr;
    }
}

D3D12CommandQueue::~D3D12CommandQueue() { releaseD3D12(commandQueue); }

std::unique_ptr<RenderCommandList> D3D12CommandQueue::createCommandList() {
    return std::make_unique<D3D12CommandList>(this);
}

std::unique_ptr<RenderSwapChain> D3D12CommandQueue::createSwapChain(const RenderSwapChainDesc& desc) {
    return std::make_unique<D3D12SwapChain>(this, desc);
}

void D3D12CommandQueue::executeCommandLists(const RenderCommandList** commandLists, uint32_t commandListCount,
                                            RenderCommandSemaphore** waitSemaphores, uint32_t waitSemaphoreCount,
                                            RenderCommandSemaphore** signalSemaphores, uint32_t signalSemaphoreCount,
                                            RenderCommandFence* signalFence) {
    for (uint32_t i = 0; i < waitSemaphoreCount; ++i) {
        auto* semaphore = static_cast<D3D12CommandSemaphore*>(waitSemaphores[i]);
        commandQueue->Wait(semaphore->fence, semaphore->semaphoreValue);
    }
    auto& lists = *d3d12_queue::listScratch;
    lists.clear();
    for (uint32_t i = 0; i < commandListCount; ++i) {
        lists.push_back(static_cast<const D3D12CommandList*>(commandLists[i])->commandList);
    }
    if (!lists.empty()) {
        commandQueue->ExecuteCommandLists(UINT(lists.size()), lists.data());
    }
    for (uint32_t i = 0; i < signalSemaphoreCount; ++i) {
        auto* semaphore = static_cast<D3D12CommandSemaphore*>(signalSemaphores[i]);
        ++semaphore->semaphoreValue;
        commandQueue->Signal(semaphore->fence, semaphore->semaphoreValue);
    }
    if (signalFence != nullptr) {
        auto* fence = static_cast<D3D12CommandFence*>(signalFence);
        commandQueue->Signal(fence->fence, fence->fenceValue);
        fence->fence->SetEventOnCompletion(fence->fenceValue, fence->fenceEvent);
        ++fence->fenceValue;
    }
}

void D3D12CommandQueue::waitForCommandFence(RenderCommandFence* fence) {
    WaitForSingleObjectEx(static_cast<D3D12CommandFence*>(fence)->fenceEvent, INFINITE, FALSE);
}

D3D12CommandFence::D3D12CommandFence(D3D12Device* device) : device(device) {
    const HRESULT result = device->d3d->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(&fence));
    if (FAILED(result)) {
        reportD3D12Failure("CreateFence", result);
        fence = nullptr;
        return;
    }
    fenceEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

D3D12CommandFence::~D3D12CommandFence() {
    releaseD3D12(fence);
    if (fenceEvent != nullptr) {
        CloseHandle(fenceEvent);
    }
}

D3D12CommandSemaphore::D3D12CommandSemaphore(D3D12Device* device) : device(device) {
    // Starting at the value a first wait asks for, a semaphore never signalled blocks nothing.
    const HRESULT result = device->d3d->CreateFence(1, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(&fence));
    if (FAILED(result)) {
        reportD3D12Failure("CreateFence", result);
        fence = nullptr;
    }
}

D3D12CommandSemaphore::~D3D12CommandSemaphore() { releaseD3D12(fence); }

}  // namespace rhi
