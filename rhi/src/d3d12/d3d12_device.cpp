#include "d3d12_device.h"

#include <cstring>

#include "d3d12_commands.h"
#include "d3d12_pipelines.h"
#include "d3d12_resources.h"
#include "rhi/d3d12/d3d12_acceleration_records.h"
#include "rhi/d3d12/d3d12_binding_table.h"
#include "rhi/d3d12/d3d12_text.h"

namespace rhi {

namespace d3d12_device {

constexpr uint64_t kHdrMemoryThreshold = 0x20000000;
constexpr uint64_t kBuildAlignment = 256;

uint64_t roundUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

struct AdapterFeatures {
    uint32_t shaderModel = D3D_SHADER_MODEL_6_0;
    bool regionResolve = false;
    bool sampleLocations = false;
    bool raytracing = false;
    bool raytracingStateUpdate = false;
    bool uma = false;
};

// False when the device does not answer the shader-model query: it cannot run this renderer.
bool probe(ID3D12Device* device, AdapterFeatures& features) {
    D3D12_FEATURE_DATA_SHADER_MODEL shaderModel = {D3D_SHADER_MODEL_6_0};
    const HRESULT result = device->CheckFeatureSupport(D3D12_FEATURE_SHADER_MODEL, &shaderModel, sizeof(shaderModel));
    if (result == E_INVALIDARG) {
        features.shaderModel = D3D_SHADER_MODEL_6_0;
    } else if (FAILED(result)) {
        return false;
    } else {
        features.shaderModel = shaderModel.HighestShaderModel;
    }
    D3D12_FEATURE_DATA_D3D12_OPTIONS2 options2 = {};
    if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_D3D12_OPTIONS2, &options2, sizeof(options2)))) {
        features.regionResolve = true;
        features.sampleLocations =
            options2.ProgrammableSamplePositionsTier >= D3D12_PROGRAMMABLE_SAMPLE_POSITIONS_TIER_1;
    }
    D3D12_FEATURE_DATA_D3D12_OPTIONS5 options5 = {};
    if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_D3D12_OPTIONS5, &options5, sizeof(options5)))) {
        features.raytracing = options5.RaytracingTier >= D3D12_RAYTRACING_TIER_1_0;
        features.raytracingStateUpdate = options5.RaytracingTier >= D3D12_RAYTRACING_TIER_1_1;
    }
    D3D12_FEATURE_DATA_ARCHITECTURE1 architecture = {};
    if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_ARCHITECTURE1, &architecture, sizeof(architecture)))) {
        features.uma = architecture.UMA != FALSE;
    }
    return true;
}

// The newer interfaces stay null where the device does not answer them.
void askNewerInterfaces(ID3D12Device* device, ID3D12Device5*& device5, ID3D12Device7*& device7) {
    if (FAILED(device->QueryInterface(IID_PPV_ARGS(&device5)))) {
        device5 = nullptr;
    }
    if (FAILED(device->QueryInterface(IID_PPV_ARGS(&device7)))) {
        device7 = nullptr;
    }
}

// A device without the state-object interface has no acceleration structures: their sizes stay 0.
void prebuildInfo(ID3D12Device5* device, const D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_INPUTS& inputs,
                  D3D12_RAYTRACING_ACCELERATION_STRUCTURE_PREBUILD_INFO& prebuild) {
    if (device != nullptr) {
        device->GetRaytracingAccelerationStructurePrebuildInfo(&inputs, &prebuild);
    }
}

}  // namespace d3d12_device

D3D12_HEAP_PROPERTIES d3d12HeapProperties(const D3D12Device* device, RenderHeapType type, bool customUpload) {
    D3D12_HEAP_PROPERTIES properties = {};
    switch (type) {
        case RenderHeapType::UPLOAD:
            properties.Type = D3D12_HEAP_TYPE_UPLOAD;
            break;
        case RenderHeapType::READBACK:
            properties.Type = D3D12_HEAP_TYPE_READBACK;
            break;
        case RenderHeapType::GPU_UPLOAD:
            if (customUpload) {
                // Unified memory: device-local memory the CPU can write, as the device describes it.
                // mingw-w64's calling convention returns these records through a pointer.
                device->d3d->GetCustomHeapProperties(&properties, 0, D3D12_HEAP_TYPE_UPLOAD);
            } else {
                properties.Type = D3D12_HEAP_TYPE(5);  // D3D12_HEAP_TYPE_GPU_UPLOAD
            }
            break;
        default:
            properties.Type = D3D12_HEAP_TYPE_DEFAULT;
            break;
    }
    return properties;
}

D3D12DescriptorHeapAllocator::D3D12DescriptorHeapAllocator(D3D12Device* device, uint32_t heapSize,
                                                           D3D12_DESCRIPTOR_HEAP_TYPE heapType)
    : heapSize(heapSize), device(device) {
    const bool shaderVisible =
        heapType == D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV || heapType == D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER;
    D3D12_DESCRIPTOR_HEAP_DESC desc = {};
    desc.Type = heapType;
    desc.NumDescriptors = heapSize;
    desc.Flags = shaderVisible ? D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE : D3D12_DESCRIPTOR_HEAP_FLAG_NONE;
    const HRESULT result = device->d3d->CreateDescriptorHeap(&desc, IID_PPV_ARGS(&heap));
    if (FAILED(result)) {
        reportD3D12Failure("CreateDescriptorHeap", result);
        heap = nullptr;
        blocks = std::make_unique<D3D12FreeBlocks>(0);
        return;
    }
    descriptorSize = device->d3d->GetDescriptorHandleIncrementSize(heapType);
    // mingw-w64's calling convention returns these records through a pointer.
    D3D12_CPU_DESCRIPTOR_HANDLE cpu;
    cpuStart = heap->GetCPUDescriptorHandleForHeapStart(&cpu)->ptr;
    if (shaderVisible) {
        D3D12_GPU_DESCRIPTOR_HANDLE gpu;
        gpuStart = heap->GetGPUDescriptorHandleForHeapStart(&gpu)->ptr;
    }
    blocks = std::make_unique<D3D12FreeBlocks>(heapSize);
}

D3D12DescriptorHeapAllocator::~D3D12DescriptorHeapAllocator() { releaseD3D12(heap); }

D3D12Device::D3D12Device(D3D12Interface* renderInterface, const std::string& preferredDeviceName)
    : renderInterface(renderInterface) {
    chooseAdapter(preferredDeviceName);
    if (d3d == nullptr) {
        std::fprintf(stderr, "Unable to create a D3D12 device with the required features.\n");
        return;
    }
    createDeviceObjects();
}

void D3D12Device::chooseAdapter(const std::string& preferredDeviceName) {
    uint64_t chosenMemory = 0;
    for (UINT index = 0;; ++index) {
        IDXGIAdapter1* candidate = nullptr;
        if (renderInterface->dxgiFactory->EnumAdapters1(index, &candidate) == DXGI_ERROR_NOT_FOUND) {
            break;
        }
        DXGI_ADAPTER_DESC1 desc;
        if (FAILED(candidate->GetDesc1(&desc)) ||
            (desc.Flags & (DXGI_ADAPTER_FLAG_REMOTE | DXGI_ADAPTER_FLAG_SOFTWARE)) != 0) {
            candidate->Release();
            continue;
        }
        ID3D12Device* device = nullptr;
        if (FAILED(D3D12CreateDevice(candidate, D3D_FEATURE_LEVEL_11_0, IID_PPV_ARGS(&device)))) {
            candidate->Release();
            continue;
        }
        d3d12_device::AdapterFeatures features;
        if (!d3d12_device::probe(device, features)) {
            device->Release();
            candidate->Release();
            continue;
        }
        const std::string name = utf16ToUtf8(desc.Description, wcsnlen(desc.Description, 128));
        const bool preferred = !preferredDeviceName.empty() && name == preferredDeviceName;
        if (d3d != nullptr && desc.DedicatedVideoMemory <= chosenMemory && !preferred) {
            device->Release();
            candidate->Release();
            continue;
        }
        releaseD3D12(d3d7);
        releaseD3D12(d3d5);
        releaseD3D12(d3d);
        releaseD3D12(adapter);
        d3d = device;
        adapter = candidate;
        d3d12_device::askNewerInterfaces(device, d3d5, d3d7);
        chosenMemory = desc.DedicatedVideoMemory;
        shaderModel = features.shaderModel;
        capabilities.geometryShader = true;
        capabilities.raytracing = features.raytracing && d3d5 != nullptr;
        capabilities.raytracingStateUpdate =
            capabilities.raytracing && features.raytracingStateUpdate && d3d7 != nullptr;
        capabilities.sampleLocations = features.sampleLocations;
        capabilities.programmableSamplePositions = features.sampleLocations;
        capabilities.regionResolve = features.regionResolve;
        capabilities.dynamicDepthBias = false;
        capabilities.triangleFan = false;
        capabilities.uma = features.uma;
        capabilities.gpuUploadHeap = features.uma;
        useCustomUploadPool = features.uma;
        description.name = name;
        description.vendorId = desc.VendorId;
        description.dedicatedVideoMemory = desc.DedicatedVideoMemory;
        LARGE_INTEGER version;
        if (SUCCEEDED(adapter->CheckInterfaceSupport(__uuidof(IDXGIDevice), &version))) {
            description.driverVersion = uint64_t(version.QuadPart);
        }
        if (preferred) {
            break;
        }
    }
}

void D3D12Device::createDeviceObjects() {
    allocator = std::make_unique<D3D12Memory>(d3d);
    if (capabilities.raytracing) {
        rtDummyGlobalPipelineLayout = std::make_unique<D3D12PipelineLayout>(this, RenderPipelineLayoutDesc());
        RenderPipelineLayoutDesc local;
        local.isLocal = true;
        rtDummyLocalPipelineLayout = std::make_unique<D3D12PipelineLayout>(this, local);
    }
    capabilities.descriptorIndexing = true;
    capabilities.scalarBlockLayout = true;
    capabilities.bufferDeviceAddress = true;
    capabilities.samplerMirrorClampToEdge = true;
    capabilities.presentWait = true;
    capabilities.maxTextureSize = 16384;
    capabilities.preferHDR = description.dedicatedVideoMemory > d3d12_device::kHdrMemoryThreshold;
    descriptorHeapAllocator =
        std::make_unique<D3D12DescriptorHeapAllocator>(this, 65536, D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    samplerHeapAllocator =
        std::make_unique<D3D12DescriptorHeapAllocator>(this, 1024, D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER);
    colorTargetHeapAllocator =
        std::make_unique<D3D12DescriptorHeapAllocator>(this, 16384, D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
    depthTargetHeapAllocator =
        std::make_unique<D3D12DescriptorHeapAllocator>(this, 16384, D3D12_DESCRIPTOR_HEAP_TYPE_DSV);
    if (useCustomUploadPool) {
        RenderPoolDesc pool;
        pool.heapType = RenderHeapType::GPU_UPLOAD;
        customUploadPool = std::make_unique<D3D12Pool>(this, pool, true);
    }
    D3D12CommandQueue queue(this, RenderCommandListType::DIRECT);
    if (queue.commandQueue != nullptr) {
        UINT64 frequency = 0;
        const HRESULT result = queue.commandQueue->GetTimestampFrequency(&frequency);
        if (FAILED(result)) {
            std::fprintf(stderr, "GetTimestampFrequency failed with error code 0x%lX. Timestamps will be inaccurate.\n",
                         static_cast<unsigned long>(result));
        } else {
            timestampFrequency = frequency;
        }
    }
}

D3D12Device::~D3D12Device() {
    descriptorHeapAllocator.reset();
    samplerHeapAllocator.reset();
    rtDummyGlobalPipelineLayout.reset();
    rtDummyLocalPipelineLayout.reset();
    customUploadPool.reset();
    colorTargetHeapAllocator.reset();
    depthTargetHeapAllocator.reset();
    allocator.reset();
    releaseD3D12(d3d7);
    releaseD3D12(d3d5);
    releaseD3D12(d3d);
    releaseD3D12(adapter);
}

std::unique_ptr<RenderDescriptorSet> D3D12Device::createDescriptorSet(const RenderDescriptorSetDesc& desc) {
    return std::make_unique<D3D12DescriptorSet>(this, desc);
}

std::unique_ptr<RenderShader> D3D12Device::createShader(const void* data, uint64_t size, const char* entryPointName,
                                                        RenderShaderFormat format) {
    return std::make_unique<D3D12Shader>(this, data, size, entryPointName, format);
}

std::unique_ptr<RenderSampler> D3D12Device::createSampler(const RenderSamplerDesc& desc) {
    return std::make_unique<D3D12Sampler>(this, desc);
}

std::unique_ptr<RenderPipeline> D3D12Device::createComputePipeline(const RenderComputePipelineDesc& desc) {
    return std::make_unique<D3D12ComputePipeline>(this, desc);
}

std::unique_ptr<RenderPipeline> D3D12Device::createGraphicsPipeline(const RenderGraphicsPipelineDesc& desc) {
    return std::make_unique<D3D12GraphicsPipeline>(this, desc);
}

std::unique_ptr<RenderPipeline> D3D12Device::createRaytracingPipeline(const RenderRaytracingPipelineDesc& desc,
                                                                      const RenderPipeline* previousPipeline) {
    return std::make_unique<D3D12RaytracingPipeline>(this, desc, previousPipeline);
}

std::unique_ptr<RenderCommandQueue> D3D12Device::createCommandQueue(RenderCommandListType type) {
    return std::make_unique<D3D12CommandQueue>(this, type);
}

std::unique_ptr<RenderBuffer> D3D12Device::createBuffer(const RenderBufferDesc& desc) {
    D3D12Pool* pool =
        desc.heapType == RenderHeapType::GPU_UPLOAD && useCustomUploadPool ? customUploadPool.get() : nullptr;
    return std::make_unique<D3D12Buffer>(this, pool, desc);
}

std::unique_ptr<RenderTexture> D3D12Device::createTexture(const RenderTextureDesc& desc) {
    return std::make_unique<D3D12Texture>(this, nullptr, desc);
}

std::unique_ptr<RenderAccelerationStructure> D3D12Device::createAccelerationStructure(
    const RenderAccelerationStructureDesc& desc) {
    return std::make_unique<D3D12AccelerationStructure>(this, desc);
}

std::unique_ptr<RenderPool> D3D12Device::createPool(const RenderPoolDesc& desc) {
    return std::make_unique<D3D12Pool>(this, desc, useCustomUploadPool);
}

std::unique_ptr<RenderPipelineLayout> D3D12Device::createPipelineLayout(const RenderPipelineLayoutDesc& desc) {
    return std::make_unique<D3D12PipelineLayout>(this, desc);
}

std::unique_ptr<RenderCommandFence> D3D12Device::createCommandFence() {
    return std::make_unique<D3D12CommandFence>(this);
}

std::unique_ptr<RenderCommandSemaphore> D3D12Device::createCommandSemaphore() {
    return std::make_unique<D3D12CommandSemaphore>(this);
}

std::unique_ptr<RenderFramebuffer> D3D12Device::createFramebuffer(const RenderFramebufferDesc& desc) {
    return std::make_unique<D3D12Framebuffer>(this, desc);
}

std::unique_ptr<RenderQueryPool> D3D12Device::createQueryPool(uint32_t queryCount) {
    return std::make_unique<D3D12QueryPool>(this, queryCount);
}

void D3D12Device::setBottomLevelASBuildInfo(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                            uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) {
    fillD3D12BottomLevelGeometries(info, meshes, meshCount);
    D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_INPUTS inputs = {};
    inputs.Type = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL;
    inputs.Flags =
        D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAGS(d3d12BuildFlags(preferFastBuild, preferFastTrace));
    inputs.NumDescs = meshCount;
    inputs.DescsLayout = D3D12_ELEMENTS_LAYOUT_ARRAY;
    inputs.pGeometryDescs = reinterpret_cast<const D3D12_RAYTRACING_GEOMETRY_DESC*>(info.buildData.data());
    D3D12_RAYTRACING_ACCELERATION_STRUCTURE_PREBUILD_INFO prebuild = {};
    d3d12_device::prebuildInfo(d3d5, inputs, prebuild);
    info.meshCount = meshCount;
    info.preferFastBuild = preferFastBuild;
    info.preferFastTrace = preferFastTrace;
    info.scratchSize = d3d12_device::roundUp(prebuild.ScratchDataSizeInBytes, d3d12_device::kBuildAlignment);
    info.accelerationStructureSize =
        d3d12_device::roundUp(prebuild.ResultDataMaxSizeInBytes, d3d12_device::kBuildAlignment);
}

void D3D12Device::setTopLevelASBuildInfo(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                                         uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) {
    fillD3D12Instances(info, instances, instanceCount);
    D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_INPUTS inputs = {};
    inputs.Type = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL;
    inputs.Flags =
        D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAGS(d3d12BuildFlags(preferFastBuild, preferFastTrace));
    inputs.NumDescs = instanceCount;
    inputs.DescsLayout = D3D12_ELEMENTS_LAYOUT_ARRAY;
    D3D12_RAYTRACING_ACCELERATION_STRUCTURE_PREBUILD_INFO prebuild = {};
    d3d12_device::prebuildInfo(d3d5, inputs, prebuild);
    info.instanceCount = instanceCount;
    info.preferFastBuild = preferFastBuild;
    info.preferFastTrace = preferFastTrace;
    info.scratchSize = d3d12_device::roundUp(prebuild.ScratchDataSizeInBytes, d3d12_device::kBuildAlignment);
    info.accelerationStructureSize =
        d3d12_device::roundUp(prebuild.ResultDataMaxSizeInBytes, d3d12_device::kBuildAlignment);
}

void D3D12Device::setShaderBindingTableInfo(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                                            const RenderPipeline* pipeline, RenderDescriptorSet** descriptorSets) {
    const auto* raytracing = static_cast<const D3D12RaytracingPipeline*>(pipeline);
    if (raytracing == nullptr) {
        return;
    }
    const D3D12PipelineLayout* layout = raytracing->pipelineLayout;
    const uint32_t rootCount = layout != nullptr ? layout->plan.rootCount : 0;
    layoutD3D12ShaderBindingTable(info, groups, rootCount);
    std::vector<uint64_t> arguments(rootCount, 0);
    if (layout != nullptr && descriptorSets != nullptr) {
        for (uint32_t i = 0; i < layout->plan.setCount; ++i) {
            const auto* set = static_cast<const D3D12DescriptorSet*>(descriptorSets[i]);
            if (set == nullptr) {
                continue;
            }
            if (set->cbvSrvUavCount > 0) {
                arguments[layout->plan.setTableRootIndices[i]] =
                    descriptorHeapAllocator->gpuHandle(set->cbvSrvUavOffset).ptr;
            }
            if (set->samplerCount > 0) {
                arguments[layout->plan.setSamplerTableRootIndices[i]] =
                    samplerHeapAllocator->gpuHandle(set->samplerOffset).ptr;
            }
        }
    }
    writeD3D12ShaderRecords(info, groups, raytracing->shaderIdentifiers, arguments);
}

RenderSampleCounts D3D12Device::getSampleCountsSupported(RenderFormat format) const {
    RenderSampleCounts counts = 0;
    // A format outside the table has no DXGI value; some drivers (vkd3d) answer the query for the
    // unknown format with one quality level, so it is not asked at all.
    const uint32_t dxgiFormat = d3d12DxgiFormat(format);
    if (dxgiFormat == DXGI_FORMAT_UNKNOWN) {
        return counts;
    }
    for (uint32_t samples = 1; samples <= 64; samples *= 2) {
        D3D12_FEATURE_DATA_MULTISAMPLE_QUALITY_LEVELS levels = {};
        levels.Format = DXGI_FORMAT(dxgiFormat);
        levels.SampleCount = samples;
        if (SUCCEEDED(d3d->CheckFeatureSupport(D3D12_FEATURE_MULTISAMPLE_QUALITY_LEVELS, &levels, sizeof(levels))) &&
            levels.NumQualityLevels > 0) {
            counts |= samples;
        }
    }
    return counts;
}

}  // namespace rhi
