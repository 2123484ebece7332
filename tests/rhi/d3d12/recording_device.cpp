#include "recording_device.h"

#include "d3d12_device.h"

namespace rhi::test {

HRESULT STDMETHODCALLTYPE RecordingDevice::CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc,
                                                                       REFIID riid, void** pipelineState) {
    RecordedGraphicsPipeline& recorded = graphicsPipelines.emplace_back();
    recorded.desc = *desc;
    recorded.desc.pRootSignature = nullptr;
    recorded.desc.VS = {};
    recorded.desc.PS = {};
    recorded.desc.GS = {};
    recorded.desc.InputLayout = {};
    for (UINT i = 0; i < desc->InputLayout.NumElements; ++i) {
        recorded.inputElements.push_back(desc->InputLayout.pInputElementDescs[i]);
        recorded.inputElements.back().SemanticName = nullptr;
        recorded.semanticNames.emplace_back(desc->InputLayout.pInputElementDescs[i].SemanticName);
    }
    return inner->CreateGraphicsPipelineState(desc, riid, pipelineState);
}

void STDMETHODCALLTYPE RecordingDevice::CreateConstantBufferView(const D3D12_CONSTANT_BUFFER_VIEW_DESC* desc,
                                                                 D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    constantBufferViews.push_back({desc != nullptr ? *desc : D3D12_CONSTANT_BUFFER_VIEW_DESC{}, destination.ptr});
    inner->CreateConstantBufferView(desc, destination);
}

void STDMETHODCALLTYPE RecordingDevice::CreateShaderResourceView(ID3D12Resource* resource,
                                                                 const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                                                 D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    RecordedShaderResourceView& view = shaderResourceViews.emplace_back();
    view.resource = resource;
    view.destination = destination.ptr;
    if (desc != nullptr) {
        view.desc = *desc;
    }
    inner->CreateShaderResourceView(resource, desc, destination);
}

void STDMETHODCALLTYPE RecordingDevice::CreateUnorderedAccessView(ID3D12Resource* resource, ID3D12Resource* counter,
                                                                  const D3D12_UNORDERED_ACCESS_VIEW_DESC* desc,
                                                                  D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    RecordedUnorderedAccessView& view = unorderedAccessViews.emplace_back();
    view.resource = resource;
    view.destination = destination.ptr;
    view.counter = counter;
    if (desc != nullptr) {
        view.desc = *desc;
    }
    inner->CreateUnorderedAccessView(resource, counter, desc, destination);
}

void STDMETHODCALLTYPE RecordingDevice::CreateSampler(const D3D12_SAMPLER_DESC* desc,
                                                      D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    samplers.push_back({*desc, destination.ptr});
    inner->CreateSampler(desc, destination);
}

int64_t heapSlot(ID3D12DescriptorHeap* heap, UINT increment, HandleKind kind, UINT64 handle) {
    UINT64 start = 0;
    if (kind == HandleKind::CPU) {
        D3D12_CPU_DESCRIPTOR_HANDLE cpu;
        start = heap->GetCPUDescriptorHandleForHeapStart(&cpu)->ptr;
    } else {
        D3D12_GPU_DESCRIPTOR_HANDLE gpu;
        start = heap->GetGPUDescriptorHandleForHeapStart(&gpu)->ptr;
    }
    D3D12_DESCRIPTOR_HEAP_DESC desc;
    heap->GetDesc(&desc);
    if (handle < start || (handle - start) % increment != 0 || (handle - start) / increment >= desc.NumDescriptors) {
        return -1;
    }
    return int64_t((handle - start) / increment);
}

DeviceRecordingScope::DeviceRecordingScope(RenderDevice& device, RecordingDevice& recorder)
    : device(device), saved(static_cast<D3D12Device&>(device).d3d) {
    static_cast<D3D12Device&>(device).d3d = &recorder;
}

DeviceRecordingScope::~DeviceRecordingScope() { static_cast<D3D12Device&>(device).d3d = saved; }

}  // namespace rhi::test
