#include "recording_command_list.h"

#include <algorithm>

#include <dxguids.h>

#include "d3d12_commands.h"

namespace rhi::test {

size_t RecordingCommandList::count(const std::string& name) const {
    return size_t(std::count(calls.begin(), calls.end(), name));
}

HRESULT STDMETHODCALLTYPE RecordingCommandList::QueryInterface(REFIID riid, void** object) {
    if (riid == __uuidof(IUnknown) || riid == __uuidof(ID3D12Object) || riid == __uuidof(ID3D12DeviceChild) ||
        riid == __uuidof(ID3D12CommandList) || riid == __uuidof(ID3D12GraphicsCommandList) ||
        riid == __uuidof(ID3D12GraphicsCommandList1) || riid == __uuidof(ID3D12GraphicsCommandList2) ||
        riid == __uuidof(ID3D12GraphicsCommandList3) || riid == __uuidof(ID3D12GraphicsCommandList4)) {
        *object = static_cast<ID3D12GraphicsCommandList4*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

void STDMETHODCALLTYPE RecordingCommandList::IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) {
    record("IASetIndexBuffer");
    indexBuffers.push_back(view != nullptr ? std::optional<D3D12_INDEX_BUFFER_VIEW>(*view) : std::nullopt);
}

void STDMETHODCALLTYPE RecordingCommandList::IASetVertexBuffers(UINT startSlot, UINT count,
                                                                const D3D12_VERTEX_BUFFER_VIEW* views) {
    record("IASetVertexBuffers");
    RecordedVertexBuffers& recorded = vertexBuffers.emplace_back();
    recorded.startSlot = startSlot;
    recorded.count = count;
    if (views != nullptr) {
        recorded.views.emplace(views, views + count);
    }
}

void STDMETHODCALLTYPE RecordingCommandList::RSSetViewports(UINT count, const D3D12_VIEWPORT* given) {
    record("RSSetViewports");
    viewports.emplace_back(given, given + count);
}

void STDMETHODCALLTYPE RecordingCommandList::RSSetScissorRects(UINT count, const D3D12_RECT* given) {
    record("RSSetScissorRects");
    scissors.emplace_back(given, given + count);
}

void STDMETHODCALLTYPE RecordingCommandList::ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view,
                                                                   D3D12_CLEAR_FLAGS flags, FLOAT depth, UINT8 stencil,
                                                                   UINT rectCount, const D3D12_RECT* rects) {
    record("ClearDepthStencilView");
    RecordedDepthClear& recorded = depthClears.emplace_back();
    recorded.view = view.ptr;
    recorded.flags = flags;
    recorded.depth = depth;
    recorded.stencil = stencil;
    if (rects != nullptr) {
        recorded.rects.assign(rects, rects + rectCount);
    }
}

void STDMETHODCALLTYPE RecordingCommandList::ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) {
    record("ResourceBarrier");
    barrierBatches.emplace_back(barriers, barriers + count);
}

void STDMETHODCALLTYPE RecordingCommandList::SetSamplePositions(UINT samplesPerPixel, UINT pixels,
                                                                D3D12_SAMPLE_POSITION* positions) {
    record("SetSamplePositions");
    RecordedSamplePositions& recorded = samplePositions.emplace_back();
    recorded.samplesPerPixel = samplesPerPixel;
    recorded.pixels = pixels;
    if (positions != nullptr) {
        recorded.positions.assign(positions, positions + samplesPerPixel * pixels);
    }
}

void STDMETHODCALLTYPE RecordingCommandList::ResolveSubresourceRegion(ID3D12Resource* destination,
                                                                      UINT destinationSubresource, UINT x, UINT y,
                                                                      ID3D12Resource* source, UINT sourceSubresource,
                                                                      D3D12_RECT* sourceRect, DXGI_FORMAT format,
                                                                      D3D12_RESOLVE_MODE mode) {
    record("ResolveSubresourceRegion");
    RecordedResolve& resolve = resolves.emplace_back();
    resolve.destination = destination;
    resolve.destinationSubresource = destinationSubresource;
    resolve.x = x;
    resolve.y = y;
    resolve.source = source;
    resolve.sourceSubresource = sourceSubresource;
    if (sourceRect != nullptr) {
        resolve.sourceRect = *sourceRect;
    }
    resolve.format = format;
    resolve.mode = mode;
}

void STDMETHODCALLTYPE RecordingCommandList::SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) {
    record("SetDescriptorHeaps");
    heapBindings.emplace_back(heaps, heaps + count);
}

void STDMETHODCALLTYPE RecordingCommandList::SetGraphicsRootDescriptorTable(UINT rootIndex,
                                                                            D3D12_GPU_DESCRIPTOR_HANDLE handle) {
    record("SetGraphicsRootDescriptorTable");
    tables.push_back({false, rootIndex, handle.ptr});
}

void STDMETHODCALLTYPE RecordingCommandList::SetComputeRootDescriptorTable(UINT rootIndex,
                                                                           D3D12_GPU_DESCRIPTOR_HANDLE handle) {
    record("SetComputeRootDescriptorTable");
    tables.push_back({true, rootIndex, handle.ptr});
}

void STDMETHODCALLTYPE RecordingCommandList::SetGraphicsRoot32BitConstants(UINT rootIndex, UINT count,
                                                                           const void* values, UINT destinationOffset) {
    record("SetGraphicsRoot32BitConstants");
    const auto* words = static_cast<const UINT*>(values);
    constants.push_back({rootIndex, std::vector<UINT>(words, words + count), destinationOffset});
}

void STDMETHODCALLTYPE RecordingCommandList::DispatchRays(const D3D12_DISPATCH_RAYS_DESC* desc) {
    record("DispatchRays");
    rayDispatches.push_back(*desc);
}

void STDMETHODCALLTYPE RecordingCommandList::BuildRaytracingAccelerationStructure(
    const D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_DESC* desc, UINT postbuildCount,
    const D3D12_RAYTRACING_ACCELERATION_STRUCTURE_POSTBUILD_INFO_DESC* postbuild) {
    record(postbuildCount == 0 && postbuild == nullptr ? "BuildRaytracingAccelerationStructure"
                                                       : "BuildRaytracingAccelerationStructure+postbuild");
    builds.push_back(*desc);
}

RecordingScope::RecordingScope(RenderCommandList& commandList, RecordingCommandList& recorder)
    : list(static_cast<D3D12CommandList&>(commandList)),
      saved(list.commandList),
      saved1(list.commandList1),
      saved4(list.commandList4) {
    list.commandList = &recorder;
    list.commandList1 = &recorder;
    list.commandList4 = &recorder;
}

RecordingScope::~RecordingScope() {
    list.commandList = saved;
    list.commandList1 = saved1;
    list.commandList4 = saved4;
}

}  // namespace rhi::test
