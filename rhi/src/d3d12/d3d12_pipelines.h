// Root signatures with their index tables, shaders (kept bytecode) and pipeline state objects.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "d3d12_api.h"
#include "rhi/d3d12/d3d12_root_layout.h"
#include "rhi/render_interface.h"

namespace rhi {

class D3D12Device;

class D3D12PipelineLayout : public RenderPipelineLayout {
public:
    D3D12PipelineLayout(D3D12Device* device, const RenderPipelineLayoutDesc& desc);
    ~D3D12PipelineLayout() override;
    bool isValid() const override { return rootSignature != nullptr; }

    ID3D12RootSignature* rootSignature = nullptr;
    D3D12Device* device = nullptr;
    // pushConstantRanges, setTableRootIndices, setSamplerTableRootIndices,
    // rootDescriptorRootIndices, setCount and rootCount.
    D3D12RootLayout plan;
};

class D3D12Shader : public RenderShader {
public:
    D3D12Shader(D3D12Device* device, const void* data, uint64_t size, const char* entryPointName,
                RenderShaderFormat format);
    bool isValid() const override { return !bytecode.empty(); }
    D3D12_SHADER_BYTECODE code() const { return {bytecode.data(), bytecode.size()}; }

    std::vector<uint8_t> bytecode;
    std::string entryPointName;
    D3D12Device* device = nullptr;
    RenderShaderFormat format = RenderShaderFormat::UNKNOWN;
};

enum class D3D12PipelineType : uint32_t { COMPUTE = 1, GRAPHICS = 2, RAYTRACING = 3 };

class D3D12Pipeline : public RenderPipeline {
public:
    D3D12Pipeline(D3D12Device* device, D3D12PipelineType type) : device(device), type(type) {}
    uint32_t getStatus() const override { return 0; }
    RenderPipelineProgram getProgram(const std::string&) const override { return 0; }

    D3D12Device* device;
    D3D12PipelineType type;
};

class D3D12ComputePipeline : public D3D12Pipeline {
public:
    D3D12ComputePipeline(D3D12Device* device, const RenderComputePipelineDesc& desc);
    ~D3D12ComputePipeline() override;
    void setName(const std::string& name) const override;
    bool isValid() const override { return pipelineState != nullptr; }

    ID3D12PipelineState* pipelineState = nullptr;
};

class D3D12GraphicsPipeline : public D3D12Pipeline {
public:
    D3D12GraphicsPipeline(D3D12Device* device, const RenderGraphicsPipelineDesc& desc);
    ~D3D12GraphicsPipeline() override;
    void setName(const std::string& name) const override;
    bool isValid() const override { return pipelineState != nullptr; }

    ID3D12PipelineState* pipelineState = nullptr;
    std::vector<RenderInputSlot> inputSlots;
    uint32_t topology = 0;
    uint32_t stencilReference = 0;
};

// A ray-tracing state object and the shader identifiers of its programs. On a device without ray
// tracing it is handed out invalid.
class D3D12RaytracingPipeline : public D3D12Pipeline {
public:
    D3D12RaytracingPipeline(D3D12Device* device, const RenderRaytracingPipelineDesc& desc,
                            const RenderPipeline* previousPipeline);
    ~D3D12RaytracingPipeline() override;
    void setName(const std::string& name) const override;
    RenderPipelineProgram getProgram(const std::string& name) const override;
    bool isValid() const override { return stateObject != nullptr; }

    ID3D12StateObject* stateObject = nullptr;
    ID3D12StateObjectProperties* stateObjectProperties = nullptr;
    std::vector<const void*> shaderIdentifiers;
    std::unordered_map<std::string, RenderPipelineProgram> programIndices;
    const D3D12PipelineLayout* pipelineLayout = nullptr;
};

}  // namespace rhi
