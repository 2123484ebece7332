#include "rhi/d3d12/d3d12_interface.h"

#include "d3d12_device.h"
#include "rhi/d3d12/d3d12_text.h"

namespace rhi {

D3D12Interface::D3D12Interface() {
    const HRESULT result = CreateDXGIFactory2(0, IID_PPV_ARGS(&dxgiFactory));
    if (FAILED(result)) {
        reportD3D12Failure("CreateDXGIFactory2", result);
        dxgiFactory = nullptr;
        return;
    }
    IDXGIFactory5* factory5 = nullptr;
    if (SUCCEEDED(dxgiFactory->QueryInterface(IID_PPV_ARGS(&factory5)))) {
        BOOL allowTearing = FALSE;
        tearingSupported = SUCCEEDED(factory5->CheckFeatureSupport(DXGI_FEATURE_PRESENT_ALLOW_TEARING, &allowTearing,
                                                                   sizeof(allowTearing))) &&
                           allowTearing != FALSE;
        factory5->Release();
    }
    capabilities.shaderFormat = RenderShaderFormat::DXIL;
    for (UINT index = 0;; ++index) {
        IDXGIAdapter1* adapter = nullptr;
        if (dxgiFactory->EnumAdapters1(index, &adapter) == DXGI_ERROR_NOT_FOUND) {
            break;
        }
        DXGI_ADAPTER_DESC1 desc;
        if (SUCCEEDED(adapter->GetDesc1(&desc)) &&
            (desc.Flags & (DXGI_ADAPTER_FLAG_REMOTE | DXGI_ADAPTER_FLAG_SOFTWARE)) == 0) {
            deviceNames.push_back(utf16ToUtf8(desc.Description, wcsnlen(desc.Description, 128)));
        }
        adapter->Release();
    }
}

D3D12Interface::~D3D12Interface() { releaseD3D12(dxgiFactory); }

std::unique_ptr<RenderDevice> D3D12Interface::createDevice(const std::string& preferredDeviceName) {
    auto device = std::make_unique<D3D12Device>(this, preferredDeviceName);
    if (!device->isValid()) {
        return nullptr;
    }
    return device;
}

std::unique_ptr<RenderInterface> createD3D12Interface() {
    auto created = std::make_unique<D3D12Interface>();
    if (created->dxgiFactory == nullptr) {
        return nullptr;
    }
    return created;
}

}  // namespace rhi
