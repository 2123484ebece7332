#include "prism/queues/frame_resources.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "prism/framebuffers/texture_desc.h"

namespace Prism {

namespace {

std::unique_ptr<rhi::RenderTexture> makeChangeTexture(rhi::RenderDevice* device, uint32_t width, uint32_t height,
                                                      rhi::RenderFormat format) {
    return device->createTexture(textureDesc2D(
        width, height, format, rhi::RenderTextureFlag::STORAGE | rhi::RenderTextureFlag::UNORDERED_ACCESS));
}

std::unique_ptr<FramebufferChangeDescriptorSet> makeChangeSet(rhi::RenderDevice* device,
                                                              const FramebufferChange& change,
                                                              rhi::RenderDescriptorRangeType kind,
                                                              uint32_t firstBinding, rhi::RenderTextureLayout layout) {
    auto set = std::make_unique<FramebufferChangeDescriptorSet>(device, kind, firstBinding);
    set->set()->setTexture(set->color, change.texture.get(), layout);
    set->set()->setTexture(set->depth, change.texture.get(), layout);
    set->set()->setTexture(set->mask, change.maskTexture.get(), layout);
    return set;
}

}  // namespace

FramebufferChange& FramebufferChangePool::use(CommandWorker* worker, uint32_t kind, uint32_t width, uint32_t height,
                                              bool highPrecisionColor) {
    width = roundUp32(width);
    height = roundUp32(height);
    for (auto& [id, change] : changes_) {
        if (!change.used && change.kind == kind && change.width == width && change.height == height) {
            change.used = true;
            return change;
        }
    }
    const uint64_t id = nextId_++;
    FramebufferChange& change = changes_[id];
    change.id = id;
    change.kind = kind;
    change.width = width;
    change.height = height;
    change.used = true;
    rhi::RenderDevice* device = worker->device;
    const rhi::RenderFormat format = kind == kColor ? (highPrecisionColor ? rhi::RenderFormat::R16G16B16A16_UNORM
                                                                          : rhi::RenderFormat::R8G8B8A8_UNORM)
                                                    : rhi::RenderFormat::R32_FLOAT;
    change.texture = makeChangeTexture(device, width, height, format);
    change.maskTexture = makeChangeTexture(device, width, height, rhi::RenderFormat::R8_UINT);
    change.readSet = makeChangeSet(device, change, rhi::RenderDescriptorRangeType::TEXTURE, 1,
                                   rhi::RenderTextureLayout::SHADER_READ);
    change.writeSet = makeChangeSet(device, change, rhi::RenderDescriptorRangeType::READ_WRITE_TEXTURE, 0,
                                    rhi::RenderTextureLayout::GENERAL);
    return change;
}

void FramebufferChangePool::reset() {
    for (auto& [id, change] : changes_) {
        change.used = false;
    }
}

void FramebufferChangePool::release(uint64_t id) {
    if (FramebufferChange* change = find(id)) {
        change->used = false;
    }
}

FramebufferChange* FramebufferChangePool::find(uint64_t id) {
    auto it = changes_.find(id);
    return it == changes_.end() ? nullptr : &it->second;
}

RDRAMCopyStore::RDRAMCopyStore(uint32_t ramSize) : ramSize_(ramSize) {}

bool RDRAMCopyStore::store(uint32_t id, uint32_t address, const uint8_t* source, uint32_t length) {
    if (uint64_t(address) + length > ramSize_) {
        return false;
    }
    const uint32_t position = used_;
    used_ += length;
    if (data_.size() < used_) {
        data_.resize(uint64_t(used_) * 3 / 2);
    }
    std::memcpy(data_.data() + position, source, length);
    entries_.push_back({id, address, position, length});
    return true;
}

void RDRAMCopyStore::reset() {
    used_ = 0;
    entries_.clear();
}

std::optional<RDRAMCopyStore::Entry> RDRAMCopyStore::find(uint32_t maxId, uint32_t address) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->id <= maxId && it->address == address) {
            return *it;
        }
    }
    return std::nullopt;
}

uint64_t preciseSleepUntil(uint64_t deadline) {
    thread_local double estimate = 0.0001;
    thread_local double mean = 0.0001;
    thread_local double m2 = 0.0;
    thread_local uint64_t count = 1;
    uint64_t now = steadyNanoseconds();
    if (deadline <= now) {
        return now;
    }
    double remaining = double(deadline - now) * 1e-9;
    while (remaining > estimate) {
        const uint64_t before = steadyNanoseconds();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double observed = double(steadyNanoseconds() - before) * 1e-9;
        remaining -= observed;
        if (observed < 0.002) {
            count += 1;
            const double delta = observed - mean;
            mean += delta / double(count);
            m2 += delta * (observed - mean);
            estimate = mean + 2.0 * std::sqrt(m2 / double(count - 1));
        }
    }
    // The last stretch is shorter than a sleep is precise; yielding lets the driver's threads run
    // on a machine with few cores, where a spin would take a core from them.
    while ((now = steadyNanoseconds()) < deadline) {
        std::this_thread::yield();
    }
    return now;
}

}  // namespace Prism
