#include "recording_swap_chain.h"

#include "d3d12_commands.h"

namespace rhi::test {

HRESULT RecordingSwapChain::Present(UINT syncInterval, UINT flags) {
    presents.push_back({syncInterval, flags});
    return inner->Present(syncInterval, flags);
}

HRESULT RecordingSwapChain::ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) {
    resizes.push_back({bufferCount, width, height, format, flags});
    return inner->ResizeBuffers(bufferCount, width, height, format, flags);
}

SwapChainRecordingScope::SwapChainRecordingScope(RenderSwapChain& swapChain, RecordingSwapChain& recorder)
    : swapChain(swapChain), saved(static_cast<D3D12SwapChain&>(swapChain).swapChain) {
    static_cast<D3D12SwapChain&>(swapChain).swapChain = &recorder;
}

SwapChainRecordingScope::~SwapChainRecordingScope() { static_cast<D3D12SwapChain&>(swapChain).swapChain = saved; }

}  // namespace rhi::test
