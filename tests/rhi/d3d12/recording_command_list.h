// A recording stand-in for the Direct3D 12 graphics command list (versions 1 to 4): it executes
// nothing and keeps, in order, the name of every call and the arguments of the calls tests compare.
// It stands in for the back end's list through RecordingScope, on paths no device here runs
// (raytracing, which vkd3d lacks) and where the device cannot show what was recorded (the resource
// states of each barrier).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "d3d12_api.h"

namespace rhi {
class D3D12CommandList;
class RenderCommandList;
}  // namespace rhi

namespace rhi::test {

struct RecordedSamplePositions {
    UINT samplesPerPixel = 0;
    UINT pixels = 0;
    std::vector<D3D12_SAMPLE_POSITION> positions;
};

struct RecordedTable {
    bool compute = false;
    UINT rootIndex = 0;
    UINT64 handle = 0;
};

struct RecordedConstants {
    UINT rootIndex = 0;
    std::vector<UINT> values;
    UINT destinationOffset = 0;
};

struct RecordedResolve {
    ID3D12Resource* destination = nullptr;
    UINT destinationSubresource = 0;
    UINT x = 0;
    UINT y = 0;
    ID3D12Resource* source = nullptr;
    UINT sourceSubresource = 0;
    std::optional<D3D12_RECT> sourceRect;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    D3D12_RESOLVE_MODE mode = D3D12_RESOLVE_MODE_AVERAGE;
};

struct RecordedVertexBuffers {
    UINT startSlot = 0;
    UINT count = 0;
    std::optional<std::vector<D3D12_VERTEX_BUFFER_VIEW>> views;  // none when the call passed none
};

enum class RootDescriptorKind { CONSTANT_BUFFER, SHADER_RESOURCE, UNORDERED_ACCESS };

struct RecordedRootDescriptor {
    bool compute = false;
    RootDescriptorKind kind = RootDescriptorKind::CONSTANT_BUFFER;
    UINT rootIndex = 0;
    D3D12_GPU_VIRTUAL_ADDRESS address = 0;
};

struct RecordedDepthClear {
    SIZE_T view = 0;
    D3D12_CLEAR_FLAGS flags = D3D12_CLEAR_FLAGS(0);
    FLOAT depth = 0;
    UINT8 stencil = 0;
    std::vector<D3D12_RECT> rects;
};

class RecordingCommandList final : public ID3D12GraphicsCommandList4 {
public:
    RecordingCommandList() = default;
    RecordingCommandList(const RecordingCommandList&) = delete;
    RecordingCommandList& operator=(const RecordingCommandList&) = delete;

    // How many times a call of that name was recorded.
    size_t count(const std::string& name) const;

    std::vector<std::string> calls;
    std::vector<std::vector<D3D12_RESOURCE_BARRIER>> barrierBatches;
    std::vector<RecordedSamplePositions> samplePositions;
    std::vector<std::vector<ID3D12DescriptorHeap*>> heapBindings;
    std::vector<RecordedTable> tables;
    std::vector<RecordedConstants> constants;
    std::vector<RecordedResolve> resolves;
    std::vector<D3D12_DISPATCH_RAYS_DESC> rayDispatches;
    std::vector<D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_DESC> builds;
    std::vector<RecordedVertexBuffers> vertexBuffers;
    std::vector<std::optional<D3D12_INDEX_BUFFER_VIEW>> indexBuffers;  // none for a call without a view
    std::vector<std::vector<D3D12_VIEWPORT>> viewports;
    std::vector<std::vector<D3D12_RECT>> scissors;
    std::vector<RecordedRootDescriptor> rootDescriptors;
    std::vector<RecordedDepthClear> depthClears;

    // The object lives as long as its owner, whatever the count says.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    void STDMETHODCALLTYPE ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) override;
    void STDMETHODCALLTYPE SetSamplePositions(UINT samplesPerPixel, UINT pixels,
                                              D3D12_SAMPLE_POSITION* positions) override;
    void STDMETHODCALLTYPE ResolveSubresourceRegion(ID3D12Resource* destination, UINT destinationSubresource, UINT x,
                                                    UINT y, ID3D12Resource* source, UINT sourceSubresource,
                                                    D3D12_RECT* sourceRect, DXGI_FORMAT format,
                                                    D3D12_RESOLVE_MODE mode) override;
    void STDMETHODCALLTYPE SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) override;
    void STDMETHODCALLTYPE SetGraphicsRootDescriptorTable(UINT rootIndex, D3D12_GPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE SetComputeRootDescriptorTable(UINT rootIndex, D3D12_GPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE SetGraphicsRoot32BitConstants(UINT rootIndex, UINT count, const void* values,
                                                         UINT destinationOffset) override;
    void STDMETHODCALLTYPE DispatchRays(const D3D12_DISPATCH_RAYS_DESC* desc) override;
    void STDMETHODCALLTYPE BuildRaytracingAccelerationStructure(
        const D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_DESC* desc, UINT postbuildCount,
        const D3D12_RAYTRACING_ACCELERATION_STRUCTURE_POSTBUILD_INFO_DESC* postbuild) override;

    // The calls only named in the record.
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override {
        record("GetPrivateData");
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override {
        record("SetPrivateData");
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override {
        record("SetPrivateDataInterface");
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetName(LPCWSTR) override {
        record("SetName");
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(REFIID, void**) override {
        record("GetDevice");
        return E_NOTIMPL;
    }
    D3D12_COMMAND_LIST_TYPE STDMETHODCALLTYPE GetType() override {
        record("GetType");
        return {};
    }
    HRESULT STDMETHODCALLTYPE Close() override {
        record("Close");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset(ID3D12CommandAllocator*, ID3D12PipelineState*) override {
        record("Reset");
        return S_OK;
    }
    void STDMETHODCALLTYPE ClearState(ID3D12PipelineState*) override { record("ClearState"); }
    void STDMETHODCALLTYPE DrawInstanced(UINT, UINT, UINT, UINT) override { record("DrawInstanced"); }
    void STDMETHODCALLTYPE DrawIndexedInstanced(UINT, UINT, UINT, INT, UINT) override {
        record("DrawIndexedInstanced");
    }
    void STDMETHODCALLTYPE Dispatch(UINT, UINT, UINT) override { record("Dispatch"); }
    void STDMETHODCALLTYPE CopyBufferRegion(ID3D12Resource*, UINT64, ID3D12Resource*, UINT64, UINT64) override {
        record("CopyBufferRegion");
    }
    void STDMETHODCALLTYPE CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION*, UINT, UINT, UINT,
                                             const D3D12_TEXTURE_COPY_LOCATION*, const D3D12_BOX*) override {
        record("CopyTextureRegion");
    }
    void STDMETHODCALLTYPE CopyResource(ID3D12Resource*, ID3D12Resource*) override { record("CopyResource"); }
    void STDMETHODCALLTYPE CopyTiles(ID3D12Resource*, const D3D12_TILED_RESOURCE_COORDINATE*,
                                     const D3D12_TILE_REGION_SIZE*, ID3D12Resource*, UINT64,
                                     D3D12_TILE_COPY_FLAGS) override {
        record("CopyTiles");
    }
    void STDMETHODCALLTYPE ResolveSubresource(ID3D12Resource*, UINT, ID3D12Resource*, UINT, DXGI_FORMAT) override {
        record("ResolveSubresource");
    }
    void STDMETHODCALLTYPE IASetPrimitiveTopology(D3D12_PRIMITIVE_TOPOLOGY) override {
        record("IASetPrimitiveTopology");
    }
    void STDMETHODCALLTYPE RSSetViewports(UINT count, const D3D12_VIEWPORT* given) override;
    void STDMETHODCALLTYPE RSSetScissorRects(UINT count, const D3D12_RECT* given) override;
    void STDMETHODCALLTYPE OMSetBlendFactor(const FLOAT*) override { record("OMSetBlendFactor"); }
    void STDMETHODCALLTYPE OMSetStencilRef(UINT) override { record("OMSetStencilRef"); }
    void STDMETHODCALLTYPE SetPipelineState(ID3D12PipelineState*) override { record("SetPipelineState"); }
    void STDMETHODCALLTYPE ExecuteBundle(ID3D12GraphicsCommandList*) override { record("ExecuteBundle"); }
    void STDMETHODCALLTYPE SetComputeRootSignature(ID3D12RootSignature*) override { record("SetComputeRootSignature"); }
    void STDMETHODCALLTYPE SetGraphicsRootSignature(ID3D12RootSignature*) override {
        record("SetGraphicsRootSignature");
    }
    void STDMETHODCALLTYPE SetComputeRoot32BitConstant(UINT, UINT, UINT) override {
        record("SetComputeRoot32BitConstant");
    }
    void STDMETHODCALLTYPE SetGraphicsRoot32BitConstant(UINT, UINT, UINT) override {
        record("SetGraphicsRoot32BitConstant");
    }
    void STDMETHODCALLTYPE SetComputeRoot32BitConstants(UINT, UINT, const void*, UINT) override {
        record("SetComputeRoot32BitConstants");
    }
    void STDMETHODCALLTYPE SetComputeRootConstantBufferView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetComputeRootConstantBufferView", true, RootDescriptorKind::CONSTANT_BUFFER, root, address);
    }
    void STDMETHODCALLTYPE SetGraphicsRootConstantBufferView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetGraphicsRootConstantBufferView", false, RootDescriptorKind::CONSTANT_BUFFER, root, address);
    }
    void STDMETHODCALLTYPE SetComputeRootShaderResourceView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetComputeRootShaderResourceView", true, RootDescriptorKind::SHADER_RESOURCE, root, address);
    }
    void STDMETHODCALLTYPE SetGraphicsRootShaderResourceView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetGraphicsRootShaderResourceView", false, RootDescriptorKind::SHADER_RESOURCE, root, address);
    }
    void STDMETHODCALLTYPE SetComputeRootUnorderedAccessView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetComputeRootUnorderedAccessView", true, RootDescriptorKind::UNORDERED_ACCESS, root, address);
    }
    void STDMETHODCALLTYPE SetGraphicsRootUnorderedAccessView(UINT root, D3D12_GPU_VIRTUAL_ADDRESS address) override {
        recordRoot("SetGraphicsRootUnorderedAccessView", false, RootDescriptorKind::UNORDERED_ACCESS, root, address);
    }
    void STDMETHODCALLTYPE IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) override;
    void STDMETHODCALLTYPE IASetVertexBuffers(UINT startSlot, UINT count,
                                              const D3D12_VERTEX_BUFFER_VIEW* views) override;
    void STDMETHODCALLTYPE SOSetTargets(UINT, UINT, const D3D12_STREAM_OUTPUT_BUFFER_VIEW*) override {
        record("SOSetTargets");
    }
    void STDMETHODCALLTYPE OMSetRenderTargets(UINT, const D3D12_CPU_DESCRIPTOR_HANDLE*, BOOL,
                                              const D3D12_CPU_DESCRIPTOR_HANDLE*) override {
        record("OMSetRenderTargets");
    }
    void STDMETHODCALLTYPE ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags, FLOAT depth,
                                                 UINT8 stencil, UINT rectCount, const D3D12_RECT* rects) override;
    void STDMETHODCALLTYPE ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE, const FLOAT*, UINT,
                                                 const D3D12_RECT*) override {
        record("ClearRenderTargetView");
    }
    void STDMETHODCALLTYPE ClearUnorderedAccessViewUint(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                        ID3D12Resource*, const UINT*, UINT,
                                                        const D3D12_RECT*) override {
        record("ClearUnorderedAccessViewUint");
    }
    void STDMETHODCALLTYPE ClearUnorderedAccessViewFloat(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                         ID3D12Resource*, const FLOAT*, UINT,
                                                         const D3D12_RECT*) override {
        record("ClearUnorderedAccessViewFloat");
    }
    void STDMETHODCALLTYPE DiscardResource(ID3D12Resource*, const D3D12_DISCARD_REGION*) override {
        record("DiscardResource");
    }
    void STDMETHODCALLTYPE BeginQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) override { record("BeginQuery"); }
    void STDMETHODCALLTYPE EndQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) override { record("EndQuery"); }
    void STDMETHODCALLTYPE ResolveQueryData(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT, UINT, ID3D12Resource*,
                                            UINT64) override {
        record("ResolveQueryData");
    }
    void STDMETHODCALLTYPE SetPredication(ID3D12Resource*, UINT64, D3D12_PREDICATION_OP) override {
        record("SetPredication");
    }
    void STDMETHODCALLTYPE SetMarker(UINT, const void*, UINT) override { record("SetMarker"); }
    void STDMETHODCALLTYPE BeginEvent(UINT, const void*, UINT) override { record("BeginEvent"); }
    void STDMETHODCALLTYPE EndEvent() override { record("EndEvent"); }
    void STDMETHODCALLTYPE ExecuteIndirect(ID3D12CommandSignature*, UINT, ID3D12Resource*, UINT64, ID3D12Resource*,
                                           UINT64) override {
        record("ExecuteIndirect");
    }
    void STDMETHODCALLTYPE AtomicCopyBufferUINT(ID3D12Resource*, UINT64, ID3D12Resource*, UINT64, UINT,
                                                ID3D12Resource* const*,
                                                const D3D12_SUBRESOURCE_RANGE_UINT64*) override {
        record("AtomicCopyBufferUINT");
    }
    void STDMETHODCALLTYPE AtomicCopyBufferUINT64(ID3D12Resource*, UINT64, ID3D12Resource*, UINT64, UINT,
                                                  ID3D12Resource* const*,
                                                  const D3D12_SUBRESOURCE_RANGE_UINT64*) override {
        record("AtomicCopyBufferUINT64");
    }
    void STDMETHODCALLTYPE OMSetDepthBounds(FLOAT, FLOAT) override { record("OMSetDepthBounds"); }
    void STDMETHODCALLTYPE SetViewInstanceMask(UINT) override { record("SetViewInstanceMask"); }
    void STDMETHODCALLTYPE WriteBufferImmediate(UINT, const D3D12_WRITEBUFFERIMMEDIATE_PARAMETER*,
                                                const D3D12_WRITEBUFFERIMMEDIATE_MODE*) override {
        record("WriteBufferImmediate");
    }
    void STDMETHODCALLTYPE SetProtectedResourceSession(ID3D12ProtectedResourceSession*) override {
        record("SetProtectedResourceSession");
    }
    void STDMETHODCALLTYPE BeginRenderPass(UINT, const D3D12_RENDER_PASS_RENDER_TARGET_DESC*,
                                           const D3D12_RENDER_PASS_DEPTH_STENCIL_DESC*,
                                           D3D12_RENDER_PASS_FLAGS) override {
        record("BeginRenderPass");
    }
    void STDMETHODCALLTYPE EndRenderPass() override { record("EndRenderPass"); }
    void STDMETHODCALLTYPE InitializeMetaCommand(ID3D12MetaCommand*, const void*, SIZE_T) override {
        record("InitializeMetaCommand");
    }
    void STDMETHODCALLTYPE ExecuteMetaCommand(ID3D12MetaCommand*, const void*, SIZE_T) override {
        record("ExecuteMetaCommand");
    }
    void STDMETHODCALLTYPE
    EmitRaytracingAccelerationStructurePostbuildInfo(const D3D12_RAYTRACING_ACCELERATION_STRUCTURE_POSTBUILD_INFO_DESC*,
                                                     UINT, const D3D12_GPU_VIRTUAL_ADDRESS*) override {
        record("EmitRaytracingAccelerationStructurePostbuildInfo");
    }
    void STDMETHODCALLTYPE
    CopyRaytracingAccelerationStructure(D3D12_GPU_VIRTUAL_ADDRESS, D3D12_GPU_VIRTUAL_ADDRESS,
                                        D3D12_RAYTRACING_ACCELERATION_STRUCTURE_COPY_MODE) override {
        record("CopyRaytracingAccelerationStructure");
    }
    void STDMETHODCALLTYPE SetPipelineState1(ID3D12StateObject*) override { record("SetPipelineState1"); }

private:
    void record(const char* name) { calls.emplace_back(name); }
    void recordRoot(const char* name, bool compute, RootDescriptorKind kind, UINT root,
                    D3D12_GPU_VIRTUAL_ADDRESS address) {
        record(name);
        rootDescriptors.push_back({compute, kind, root, address});
    }

    ULONG references = 1;
};

// Puts the stand-in in place of a back-end list's API interfaces for its lifetime, between the
// list's begin() and end(), and gives the list its own back before it is submitted or destroyed.
class RecordingScope {
public:
    RecordingScope(RenderCommandList& list, RecordingCommandList& recorder);
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

private:
    D3D12CommandList& list;
    ID3D12GraphicsCommandList* saved = nullptr;
    ID3D12GraphicsCommandList1* saved1 = nullptr;
    ID3D12GraphicsCommandList4* saved4 = nullptr;
};

}  // namespace rhi::test
