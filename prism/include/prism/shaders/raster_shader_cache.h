#pragma once
// The raster shader cache: the ubershader, and a specialised raster shader per shader description
// built in the background by the "Prism Shader" workers. Once the ubershader is built, drawing
// never waits for a shader: until a description's shader is ready, and for good when it failed,
// the ubershader variant of the same description draws it. Before that a draw may build its
// specialised shader at once (waitForShader), which costs less than the ubershader's first draw.
//
// Three mutexes guard three structures (the submitted set, the queue, the shader map) and no code
// holds two of them at once; a worker builds a shader without any lock.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "prism/draw_call.h"
#include "prism/shaders/multisampling.h"
#include "prism/shaders/raster_shader.h"
#include "prism/shaders/raster_ubershader.h"
#include "rhi/render_interface.h"

namespace Prism {

class ShaderLibrary;

// How a worker turns a description into a shader. It may throw (a compiler's error): the worker
// then keeps the ubershader for that description. An empty factory specialises nothing: every
// description keeps the ubershader.
using RasterShaderFactory =
    std::function<std::unique_ptr<RasterShader>(const ShaderDescription&, const RasterShaderContext&)>;

// Specialises on the calling thread (the workers' usual factory).
std::unique_ptr<RasterShader> specialiseRasterShader(const ShaderDescription& description,
                                                     const RasterShaderContext& context);

class RasterShaderCache {
public:
    // The application passes max(1, hardware threads / 2) compile threads and max(1, hardware
    // threads - 2) ubershader threads. The workers start at once and wait for work; without a
    // factory none start and submissions are ignored.
    RasterShaderCache(uint32_t compileThreadCount, uint32_t ubershaderThreadCount,
                      RasterShaderFactory factory = specialiseRasterShader);
    ~RasterShaderCache();
    RasterShaderCache(const RasterShaderCache&) = delete;
    RasterShaderCache& operator=(const RasterShaderCache&) = delete;

    // Builds a new ubershader (its pipeline threads start) and, for SPIR-V, parses the
    // specialisation modules. Called with the queue idle (after waitForIdle).
    void setup(rhi::RenderDevice* device, rhi::RenderShaderFormat shaderFormat, const ShaderLibrary& library,
               const Multisampling& multisampling);

    // Queues the description unless its hash was submitted since the last clear.
    void submit(const ShaderDescription& description);
    // The finished shader of the description; null while it is not built, and for good when its
    // build failed or the device could not create its pipeline.
    const RasterShader* getGPUShader(const ShaderDescription& description) const;
    // The specialised pipeline of the description when there is one, else its ubershader variant.
    rhi::RenderPipeline* pipelineFor(const ShaderDescription& description) const;
    uint32_t shaderCount() const;
    // The finished shader of the description as getGPUShader gives it, built on the calling thread
    // unless one is stored already (a queued description leaves the queue, a new one is submitted).
    const RasterShader* waitForShader(const ShaderDescription& description);

    // Drops what is still queued (those descriptions stay submitted without a shader until
    // clear) and returns once every worker is waiting.
    void waitForIdle();
    // Forgets every shader, then every submission.
    void clear();

    // The description's programs as its specialised shader is built from them, on the calling
    // thread; false before set-up or when specialising fails. The modules change only in set-up,
    // which runs on the thread that draws the inspector, the one thread that asks this.
    bool specialisedPrograms(const ShaderDescription& description, std::vector<uint32_t>& vertexWords,
                             std::vector<uint32_t>& pixelWords) const;

    RasterUbershader* ubershader() const { return ubershader_.get(); }

private:
    void compileWorker();
    // Builds the description's shader and stores it, a failed one too, unless another thread
    // stored one first.
    void buildAndStore(const ShaderDescription& description, const RasterShaderContext& context);
    // getGPUShader with the shader mutex held.
    const RasterShader* getGPUShaderLocked(uint64_t hash) const;

    RasterShaderFactory factory_;
    uint32_t ubershaderThreadCount_;
    Multisampling multisampling_;
    RasterSpecialisationModules modules_;
    std::unique_ptr<RasterUbershader> ubershader_;

    mutable std::mutex submittedMutex_;
    std::unordered_set<uint64_t> submitted_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    // Signalled when the last worker starts waiting for work.
    std::condition_variable workersIdle_;
    std::deque<ShaderDescription> queue_;
    // Read under the queue mutex: what the workers build with.
    RasterShaderContext context_;
    uint32_t workersNotWaiting_ = 0;
    bool running_ = true;

    mutable std::mutex shaderMutex_;
    std::unordered_map<uint64_t, std::unique_ptr<RasterShader>> shaders_;

    std::vector<std::thread> workers_;
};

}  // namespace Prism
