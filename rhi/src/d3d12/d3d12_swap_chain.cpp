#include "d3d12_commands.h"
#include "d3d12_device.h"

namespace rhi {

D3D12SwapChain::D3D12SwapChain(D3D12CommandQueue* queue, const RenderSwapChainDesc& desc) : desc(desc), queue(queue) {
    nativeFormat = DXGI_FORMAT(d3d12DxgiFormat(desc.format));
    clientSize(width, height);
    swapChainFlags = DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT;
    if (queue->device->renderInterface->tearingSupported) {
        swapChainFlags |= DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING;
    }
    const HWND window = windowHandle();
    IDXGIFactory4* factory = queue->device->renderInterface->dxgiFactory;
    if (window == nullptr || queue->commandQueue == nullptr) {
        return;
    }
    DXGI_SWAP_CHAIN_DESC1 chainDesc = {};
    chainDesc.Width = width;
    chainDesc.Height = height;
    chainDesc.Format = nativeFormat;
    chainDesc.SampleDesc.Count = 1;
    chainDesc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    chainDesc.BufferCount = desc.textureCount;
    chainDesc.Scaling = DXGI_SCALING_STRETCH;
    chainDesc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
    chainDesc.AlphaMode = DXGI_ALPHA_MODE_UNSPECIFIED;
    chainDesc.Flags = swapChainFlags;
    IDXGISwapChain1* created = nullptr;
    HRESULT result =
        factory->CreateSwapChainForHwnd(queue->commandQueue, window, &chainDesc, nullptr, nullptr, &created);
    if (FAILED(result)) {
        reportD3D12Failure("CreateSwapChainForHwnd", result);
        return;
    }
    result = factory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER);
    if (FAILED(result)) {
        reportD3D12Failure("MakeWindowAssociation", result);
        created->Release();
        return;
    }
    result = created->QueryInterface(IID_PPV_ARGS(&swapChain));
    created->Release();
    if (FAILED(result)) {
        swapChain = nullptr;
        return;
    }
    swapChain->SetMaximumFrameLatency(desc.maxFrameLatency);
    waitableObject = swapChain->GetFrameLatencyWaitableObject();
    RenderTextureDesc textureDesc;
    textureDesc.dimension = RenderTextureDimension::TEXTURE_2D;
    textureDesc.depth = 1;
    textureDesc.mipLevels = 1;
    textureDesc.arraySize = 1;
    textureDesc.format = desc.format;
    textureDesc.flags = RenderTextureFlag::RENDER_TARGET;
    for (uint32_t i = 0; i < desc.textureCount; ++i) {
        textures.push_back(std::make_unique<D3D12Texture>(queue->device, textureDesc));
    }
    takeBuffers();
}

D3D12SwapChain::~D3D12SwapChain() {
    releaseBuffers();
    if (waitableObject != nullptr) {
        CloseHandle(waitableObject);
    }
    releaseD3D12(swapChain);
}

HWND D3D12SwapChain::windowHandle() const { return static_cast<HWND>(desc.window.nativeWindow); }

void D3D12SwapChain::clientSize(uint32_t& w, uint32_t& h) const {
    RECT rect = {};
    const HWND window = windowHandle();
    if (window == nullptr || !GetClientRect(window, &rect)) {
        w = 0;
        h = 0;
        return;
    }
    w = uint32_t(rect.right - rect.left);
    h = uint32_t(rect.bottom - rect.top);
}

void D3D12SwapChain::takeBuffers() {
    for (uint32_t i = 0; i < textures.size(); ++i) {
        D3D12Texture& texture = *textures[i];
        if (FAILED(swapChain->GetBuffer(i, IID_PPV_ARGS(&texture.resource)))) {
            texture.resource = nullptr;
        }
        texture.desc.width = width;
        texture.desc.height = height;
        texture.resourceState = D3D12_RESOURCE_STATE_COMMON;
        texture.layout = RenderTextureLayout::PRESENT;
    }
}

void D3D12SwapChain::releaseBuffers() {
    for (auto& texture : textures) {
        releaseD3D12(texture->resource);
    }
}

bool D3D12SwapChain::present(uint32_t, RenderCommandSemaphore**, uint32_t) {
    if (swapChain == nullptr) {
        return false;
    }
    UINT interval = 0;
    UINT flags = 0;
    if (vsyncEnabled) {
        interval = desc.presentWait ? 0 : 1;
    } else if ((swapChainFlags & DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING) != 0) {
        flags = DXGI_PRESENT_ALLOW_TEARING;
    }
    return SUCCEEDED(swapChain->Present(interval, flags));
}

void D3D12SwapChain::wait() {
    if (waitableObject != nullptr) {
        WaitForSingleObject(waitableObject, INFINITE);
    }
}

bool D3D12SwapChain::resize() {
    uint32_t w = 0;
    uint32_t h = 0;
    clientSize(w, h);
    width = w;
    height = h;
    if (w == 0 || h == 0 || swapChain == nullptr) {
        // A minimised window keeps the old buffers (and is empty) until it has a size again.
        return false;
    }
    releaseBuffers();
    const HRESULT result = swapChain->ResizeBuffers(0, width, height, DXGI_FORMAT_UNKNOWN, swapChainFlags);
    if (FAILED(result)) {
        reportD3D12Failure("ResizeBuffers", result);
        return false;
    }
    takeBuffers();
    return true;
}

bool D3D12SwapChain::needsResize() const {
    uint32_t w = 0;
    uint32_t h = 0;
    clientSize(w, h);
    return swapChain == nullptr || w != width || h != height;
}

RenderTexture* D3D12SwapChain::getTexture(uint32_t textureIndex) {
    return textureIndex < textures.size() ? textures[textureIndex].get() : nullptr;
}

bool D3D12SwapChain::acquireTexture(RenderCommandSemaphore*, uint32_t* textureIndex) {
    if (swapChain == nullptr) {
        return false;
    }
    *textureIndex = swapChain->GetCurrentBackBufferIndex();
    return true;
}

}  // namespace rhi
