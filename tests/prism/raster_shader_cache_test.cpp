// The raster shader cache on lavapipe: specialised shaders built by the workers draw what the
// ubershader draws, each description is built once, and a description whose build fails keeps
// drawing with the ubershader.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/raster_shader_cache.h"
#include "raster_fixture.h"

namespace prism_test {
namespace {

using Prism::RasterShaderCache;
using Prism::RasterShaderContext;
using Prism::ShaderDescription;

constexpr uint32_t kTwoCycle = 1u << 20;
constexpr uint32_t kNoFlatColor = 1u << 3;
// TEXEL0 x SHADE in both colour and alpha, one cycle.
constexpr ShaderDescription kModulate{0x00121824, 0x8833FFFF, 0, 0, kNoFlatColor};
// (TEXEL0 - PRIM) x ENV + SHADE, then (COMBINED - 0) x PRIM alpha + TEXEL1 in the second cycle;
// the first blender cycle passes its input, the second mixes it with the memory colour by the
// shade alpha (forced); depth compared and updated.
constexpr ShaderDescription kTwoCycleBlend{0x00129A0A, 0x380E38BA, 0x02104030, kTwoCycle, kNoFlatColor};

class RasterShaderCacheTest : public RasterTest {
protected:
    void setupCache(RasterShaderCache& cache) {
        cache.setup(device.get(), rhi::RenderShaderFormat::SPIRV, *library,
                    Prism::Multisampling::make(1, device->getCapabilities().sampleLocations));
        ASSERT_TRUE(cache.ubershader()->waitForPipelines());
    }

    // The workers run at idle priority on a shared machine: wait as long as it takes, with a
    // bound only so that a lost shader fails instead of hanging.
    static void waitForShaders(const RasterShaderCache& cache, uint32_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (cache.shaderCount() < count && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(cache.shaderCount(), count);
    }

    RasterDraw texturedDraw(const ShaderDescription& description) {
        Prism::RDPTile tile;
        tile.shifts = tile.shiftt = 1.0f;
        tile.lrs = tile.lrt = 12.0f;
        tile.cms = tile.cmt = 2;
        std::vector<uint8_t> texels0, texels1;
        for (uint8_t i = 0; i < 16; i++) {
            texels0.insert(texels0.end(),
                           {uint8_t(16 * i), uint8_t(200 - 9 * i), uint8_t(37 + 5 * i), uint8_t(255 - 13 * i)});
            texels1.insert(texels1.end(),
                           {uint8_t(90 + 7 * i), uint8_t(11 * i), uint8_t(250 - 3 * i), uint8_t(60 + 4 * i)});
        }
        setTiles({{tile, 4, 4, texels0}, {tile, 4, 4, texels1}});
        RasterDraw d;
        d.description = description;
        d.params.primColor = {0.2f, 0.9f, 0.55f, 0.75f};
        d.params.envColor = {0.7f, 0.15f, 0.35f, 0.25f};
        d.params.blendColor = {0.3f, 0.6f, 0.9f, 0.4f};
        d.params.fogColor = {0.95f, 0.1f, 0.45f, 0.5f};
        d.shade = {0.5f, 0.25f, 0.98f, 0.35f};
        d.step = {0.5f, 0.375f};
        d.depth = 0.25f;
        return d;
    }
};

TEST_F(RasterShaderCacheTest, SpecialisedShadersDrawWhatTheUbershaderDraws) {
    RasterShaderCache cache(2, 2);
    ASSERT_NO_FATAL_FAILURE(setupCache(cache));
    for (const ShaderDescription& description : {kModulate, kTwoCycleBlend}) {
        cache.submit(description);
    }
    ASSERT_NO_FATAL_FAILURE(waitForShaders(cache, 2));
    for (const ShaderDescription& description : {kModulate, kTwoCycleBlend}) {
        const Prism::RasterShader* shader = cache.getGPUShader(description);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(cache.pipelineFor(description), shader->pipeline.get());
        const RasterDraw d = texturedDraw(description);
        clearTarget({40, 200, 90, 255}, 0.5f);
        draw(d);
        const std::vector<uint8_t> ubershader = readColor();
        clearTarget({40, 200, 90, 255}, 0.5f);
        draw(d, shader->pipeline.get());
        EXPECT_EQ(readColor(), ubershader) << std::hex << description.ccL << " " << description.omL;
    }
}

// Depth from the rasterised triangle (the fixture's 0.25 at every corner) or, with the depth
// source select of other-mode L, the primitive's (0.625): the specialised programs write the
// same depth as the ubershader, the rasterised one without a depth output of their own.
TEST_F(RasterShaderCacheTest, SpecialisedShadersStoreTheDepthTheirSourceGives) {
    const struct {
        const char* what;
        uint32_t omL;
        float expected;
    } cases[] = {{"rasterised", 0x00000030, 0.25f}, {"primitive", 0x00000034, 0.625f}};
    RasterShaderCache cache(2, 2);
    ASSERT_NO_FATAL_FAILURE(setupCache(cache));
    for (const auto& c : cases) {
        cache.submit({kModulate.ccL, kModulate.ccH, c.omL, 0, kNoFlatColor});
    }
    ASSERT_NO_FATAL_FAILURE(waitForShaders(cache, 2));
    uint32_t expectedBits = 0;
    for (const auto& c : cases) {
        std::memcpy(&expectedBits, &c.expected, 4);
        RasterDraw d = texturedDraw({kModulate.ccL, kModulate.ccH, c.omL, 0, kNoFlatColor});
        d.params.primDepth = {0.625f, 0.0f};
        const Prism::RasterShader* shader = cache.getGPUShader(d.description);
        ASSERT_NE(shader, nullptr) << c.what;
        for (const rhi::RenderPipeline* pipeline : {static_cast<const rhi::RenderPipeline*>(nullptr),
                                                    static_cast<const rhi::RenderPipeline*>(shader->pipeline.get())}) {
            clearTarget({40, 200, 90, 255}, 1.0f);
            draw(d, pipeline);
            const std::vector<uint8_t> bytes = readTexture(*depth, kSize, kSize, rhi::RenderFormat::D32_FLOAT, 4);
            for (uint32_t p = 0; p < kSize * kSize; p++) {
                uint32_t bits = 0;
                std::memcpy(&bits, bytes.data() + 4 * p, 4);
                ASSERT_EQ(bits, expectedBits)
                    << c.what << (pipeline != nullptr ? " specialised" : " ubershader") << " pixel " << p;
            }
        }
    }
}

// A cache without a factory (what a DXIL device gets without the shader compiler) builds nothing,
// neither by the workers nor for a draw that asks at once: every description draws with the
// ubershader.
TEST_F(RasterShaderCacheTest, WithoutAFactoryEveryDescriptionKeepsTheUbershader) {
    RasterShaderCache cache(2, 2, Prism::RasterShaderFactory{});
    ASSERT_NO_FATAL_FAILURE(setupCache(cache));
    cache.submit(kModulate);
    cache.waitForIdle();
    EXPECT_EQ(cache.waitForShader(kTwoCycleBlend), nullptr);
    EXPECT_EQ(cache.shaderCount(), 0u);
    for (const ShaderDescription& description : {kModulate, kTwoCycleBlend}) {
        const Prism::RasterPipelineSettings settings = Prism::rasterPipelineSettings(description);
        rhi::RenderPipeline* ubershader =
            cache.ubershader()->getPipeline(settings.depthTest, settings.depthWrite, settings.coverageAccumulate);
        ASSERT_NE(ubershader, nullptr);
        EXPECT_EQ(cache.pipelineFor(description), ubershader);
    }
}

TEST_F(RasterShaderCacheTest, EachDescriptionIsBuiltOnceUntilCleared) {
    std::atomic<uint32_t> builds{0};
    RasterShaderCache cache(3, 2, [&](const ShaderDescription& description, const RasterShaderContext& context) {
        builds++;
        return Prism::specialiseRasterShader(description, context);
    });
    ASSERT_NO_FATAL_FAILURE(setupCache(cache));
    cache.submit(kModulate);
    cache.submit(kTwoCycleBlend);
    cache.submit(kModulate);
    ASSERT_NO_FATAL_FAILURE(waitForShaders(cache, 2));
    cache.submit(kTwoCycleBlend);
    cache.waitForIdle();
    EXPECT_EQ(builds.load(), 2u);

    cache.clear();
    EXPECT_EQ(cache.shaderCount(), 0u);
    EXPECT_EQ(cache.getGPUShader(kModulate), nullptr);
    cache.submit(kModulate);
    ASSERT_NO_FATAL_FAILURE(waitForShaders(cache, 1));
    cache.waitForIdle();
    EXPECT_EQ(builds.load(), 3u);
    EXPECT_NE(cache.getGPUShader(kModulate), nullptr);
}

// A draw that asks for its shader at once builds it on its own thread: one still queued leaves
// the queue, one a worker is slow with is built beside it (the worker's, stored later, is dropped
// and the asker's stays), one never submitted counts as submitted, and a failed one gives none.
TEST_F(RasterShaderCacheTest, AShaderAskedForIsBuiltByTheAskerAndTheFirstStoredStays) {
    constexpr ShaderDescription kUnsubmitted{0x00121824, 0x8833FFFF, 0x00000030, 0, kNoFlatColor};
    constexpr ShaderDescription kFailing{0x00121824, 0x8833FFFF, 0x00000034, 0, kNoFlatColor};
    std::mutex mutex;
    std::condition_variable changed;
    bool workerHolds = false;
    bool released = false;
    std::map<uint64_t, std::vector<std::thread::id>> builders;  // by description hash
    const auto key = [](const ShaderDescription& d) { return Prism::shaderDescriptionHash(d); };
    const std::thread::id askerThread = std::this_thread::get_id();
    RasterShaderCache cache(1, 2, [&](const ShaderDescription& description, const RasterShaderContext& context) {
        std::unique_lock lock(mutex);
        builders[key(description)].push_back(std::this_thread::get_id());
        if (description.ccL == kTwoCycleBlend.ccL && std::this_thread::get_id() != askerThread) {
            workerHolds = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        if (description.omL == kFailing.omL) {
            throw std::runtime_error("bad token");
        }
        lock.unlock();
        return Prism::specialiseRasterShader(description, context);
    });
    ASSERT_NO_FATAL_FAILURE(setupCache(cache));
    cache.submit(kTwoCycleBlend);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return workerHolds; });
    }
    cache.submit(kModulate);  // queued behind the held one

    const Prism::RasterShader* modulate = cache.waitForShader(kModulate);
    const Prism::RasterShader* blend = cache.waitForShader(kTwoCycleBlend);
    const Prism::RasterShader* unsubmitted = cache.waitForShader(kUnsubmitted);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.waitForShader(kFailing), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Raster shader build failed: bad token; retaining ubershader.\n");
    for (const Prism::RasterShader* shader : {modulate, blend, unsubmitted}) {
        ASSERT_NE(shader, nullptr);
        EXPECT_NE(shader->pipeline, nullptr);
    }
    EXPECT_EQ(cache.waitForShader(kModulate), modulate) << "a stored shader is not built again";

    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    cache.submit(kUnsubmitted);
    cache.waitForIdle();
    EXPECT_EQ(cache.getGPUShader(kTwoCycleBlend), blend) << "the worker's later shader replaced the asker's";
    EXPECT_EQ(cache.getGPUShader(kModulate), modulate);
    EXPECT_EQ(cache.shaderCount(), 4u);
    std::lock_guard lock(mutex);
    const std::thread::id me = askerThread;
    EXPECT_EQ(builders[key(kModulate)], std::vector<std::thread::id>{me}) << "the worker built a taken description";
    EXPECT_EQ(builders[key(kUnsubmitted)], std::vector<std::thread::id>{me}) << "an asked-for description was queued";
    ASSERT_EQ(builders[key(kTwoCycleBlend)].size(), 2u);
    EXPECT_EQ(builders[key(kTwoCycleBlend)][1], me);
}

// How a build can fail: the specialiser refuses the modules, or the compiler throws on the worker.
struct FailureCase {
    const char* what;
    bool throws;
    const char* message;
};

TEST_F(RasterShaderCacheTest, AFailedBuildKeepsDrawingWithTheUbershader) {
    const FailureCase cases[] = {
        {"specialisation fails", false, "Raster shader optimization failed; retaining ubershader.\n"},
        {"the compiler throws", true,
         "Raster shader build failed: Shader compilation error: bad token; retaining ubershader.\n"},
    };
    for (const FailureCase& c : cases) {
        std::atomic<uint32_t> builds{0};
        const Prism::RasterSpecialisationModules unparsed;
        RasterShaderCache cache(1, 2, [&](const ShaderDescription& description, const RasterShaderContext& context) {
            builds++;
            if (description.ccL != kTwoCycleBlend.ccL) {
                return Prism::specialiseRasterShader(description, context);
            }
            if (c.throws) {
                throw std::runtime_error("Shader compilation error: bad token");
            }
            RasterShaderContext broken = context;
            broken.modules = &unparsed;
            return Prism::specialiseRasterShader(description, broken);
        });
        ASSERT_NO_FATAL_FAILURE(setupCache(cache));
        testing::internal::CaptureStderr();
        cache.submit(kTwoCycleBlend);
        waitForShaders(cache, 1);
        cache.waitForIdle();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(messages, c.message) << c.what;
        EXPECT_EQ(cache.getGPUShader(kTwoCycleBlend), nullptr) << c.what;
        // Depth compare and update, coverage clamped: variant 3.
        EXPECT_EQ(cache.pipelineFor(kTwoCycleBlend), cache.ubershader()->pipelines[3].get()) << c.what;

        // Never built again, and the worker goes on with the next description.
        cache.submit(kTwoCycleBlend);
        cache.submit(kModulate);
        ASSERT_NO_FATAL_FAILURE(waitForShaders(cache, 2));
        cache.waitForIdle();
        EXPECT_EQ(builds.load(), 2u) << c.what;
        EXPECT_NE(cache.getGPUShader(kModulate), nullptr) << c.what;

        const RasterDraw d = texturedDraw(kTwoCycleBlend);
        clearTarget({40, 200, 90, 255}, 0.5f);
        draw(d);
        const std::vector<uint8_t> fixtureUbershader = readColor();
        clearTarget({40, 200, 90, 255}, 0.5f);
        draw(d, cache.pipelineFor(kTwoCycleBlend));
        EXPECT_EQ(readColor(), fixtureUbershader) << c.what;
    }
}

struct ThreadCase {
    uint32_t threads;
    uint32_t expectedThreads;
};

TEST_F(RasterShaderCacheTest, UbershaderVariantsAreBuiltOnAtMostTheAllowedThreads) {
    const ThreadCase cases[] = {{1, 1}, {3, 3}, {8, 8}, {12, 8}};
    const auto multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
    for (const ThreadCase& c : cases) {
        Prism::RasterUbershader ubershader(device.get(), rhi::RenderShaderFormat::SPIRV, multisampling, *library,
                                           c.threads);
        ASSERT_TRUE(ubershader.waitForPipelines()) << c.threads;
        const auto& records = ubershader.variantRecords();
        std::set<std::thread::id> threads;
        std::set<uint32_t> orders;
        for (uint32_t k = 0; k < Prism::RasterUbershader::kVariantCount; k++) {
            threads.insert(records[k].thread);
            orders.insert(records[k].order);
            // Variant k goes to list k mod the thread count.
            EXPECT_EQ(records[k].thread, records[k % c.threads % 8].thread) << c.threads << " variant " << k;
            if (c.threads == 1) {
                EXPECT_EQ(records[k].order, k) << "one thread builds in order";
            }
        }
        EXPECT_EQ(threads.size(), c.expectedThreads) << c.threads;
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << c.threads;
        EXPECT_EQ(records[0].order, 0u) << c.threads << ": variant 0 comes first";
        EXPECT_EQ(orders.size(), Prism::RasterUbershader::kVariantCount) << c.threads;
    }
}

// Nobody waits for the whole ubershader: a variant asked for before its pipeline thread reached
// it is built on the thread that asks (after variant 0, which comes first and alone), and is the
// pipeline the ubershader then holds.
TEST_F(RasterShaderCacheTest, AVariantAskedForBeforeItsThreadReachesItIsBuiltByTheAsker) {
    const auto multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
    Prism::RasterUbershader ubershader(device.get(), rhi::RenderShaderFormat::SPIRV, multisampling, *library, 1);
    constexpr uint32_t kLast = Prism::RasterUbershader::kVariantCount - 1;
    rhi::RenderPipeline* asked = ubershader.getPipeline(true, true, true);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getStatus(), 0u);
    const Prism::RasterUbershader::PostBlendPipelines noise = ubershader.postBlendPipelines();
    EXPECT_NE(noise.add, nullptr);
    EXPECT_NE(noise.subtract, nullptr);
    EXPECT_NE(noise.negativeSubtract, nullptr);
    ASSERT_TRUE(ubershader.waitForPipelines());
    EXPECT_EQ(ubershader.pipelines[kLast].get(), asked);
    EXPECT_EQ(noise.add, ubershader.postBlendNoiseAdd.get());
    const auto& records = ubershader.variantRecords();
    EXPECT_EQ(records[kLast].thread, std::this_thread::get_id());
    EXPECT_EQ(records[0].order, 0u) << "variant 0 comes first";
    for (uint32_t k = 0; k < kLast; k++) {
        EXPECT_NE(records[k].thread, std::this_thread::get_id()) << "variant " << k;
    }
}

// Without pipeline threads a variant exists once somebody asks for it, built on the asking
// thread and without variant 0 before it; waiting for the whole ubershader builds the rest there.
TEST_F(RasterShaderCacheTest, WithoutPipelineThreadsEachVariantIsBuiltByItsFirstAsker) {
    const auto multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
    Prism::RasterUbershader ubershader(device.get(), rhi::RenderShaderFormat::SPIRV, multisampling, *library, 0);
    rhi::RenderPipeline* asked = ubershader.getPipeline(true, false, true);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getStatus(), 0u);
    constexpr uint32_t kAsked = 5;
    EXPECT_EQ(ubershader.pipelines[kAsked].get(), asked);
    for (uint32_t k = 0; k < Prism::RasterUbershader::kVariantCount; k++) {
        EXPECT_EQ(ubershader.pipelines[k] != nullptr, k == kAsked) << "variant " << k;
    }
    EXPECT_EQ(ubershader.postBlendNoiseAdd, nullptr);
    EXPECT_FALSE(ubershader.pipelinesBuilt());

    ASSERT_TRUE(ubershader.waitForPipelines());
    EXPECT_TRUE(ubershader.pipelinesBuilt());
    EXPECT_EQ(ubershader.pipelines[kAsked].get(), asked);
    EXPECT_NE(ubershader.postBlendNoiseAdd, nullptr);
    const auto& records = ubershader.variantRecords();
    EXPECT_EQ(records[kAsked].order, 0u) << "the asked variant came first";
    for (uint32_t k = 0; k < Prism::RasterUbershader::kVariantCount; k++) {
        EXPECT_EQ(records[k].thread, std::this_thread::get_id()) << "variant " << k;
    }
}

}  // namespace
}  // namespace prism_test
