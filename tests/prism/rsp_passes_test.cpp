// The vertex passes on the GPU: the display list's vertex modifications applied to the processed
// screen positions, the transform of new vertices to the screen, their lighting and generated
// texture coordinates, their world-space data, smooth normals from faces, and the depth test of
// one vertex that decides whether a group of triangles is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "gpu_fixture.h"
#include "prism/render/descriptor_layouts.h"
#include "rsp_lighting_reference.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kPassVertexCount = 4;
constexpr RenderBufferFlags kStorageFlags = RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS;

using Position = std::array<float, 4>;
// A transform as the renderer stores it: a row at a time, for row vectors.
using Matrix = std::array<std::array<float, 4>, 4>;
// The element (vertex x 2 for X and Y, vertex x 2 + 1 for Z) and the value the display list wrote.
struct Edit {
    uint32_t element;
    uint32_t value;
};

template <typename T>
std::vector<T> valuesOf(const std::vector<uint8_t>& bytes) {
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

class RSPPassTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
    }

    void TearDown() override {
        views.clear();
        buffers_.clear();
        GpuTest::TearDown();
    }

    template <typename T>
    void bindFormatted(Prism::BindingTable& set, uint32_t binding, const std::vector<T>& values, RenderFormat format) {
        buffers_.push_back(uploadBuffer(bytesOf(values), RenderBufferFlag::FORMATTED));
        views.push_back(buffers_.back()->createBufferFormattedView(format));
        set.set()->setBuffer(set.indexOf(binding), buffers_.back().get(), 0, nullptr, views.back().get());
    }

    // Returns the buffer, for the bindings the pass writes.
    template <typename T>
    RenderBuffer* bindStorage(Prism::BindingTable& set, uint32_t binding, const std::vector<T>& values) {
        const std::vector<uint8_t> bytes = bytesOf(values);
        buffers_.push_back(uploadBuffer(bytes, kStorageFlags));
        set.set()->setBuffer(set.indexOf(binding), buffers_.back().get(), bytes.size());
        return buffers_.back().get();
    }

    void dispatch(const Prism::PipelineAndLayout& pass, Prism::BindingTable& set, const void* pushConstants,
                  const std::vector<RenderBuffer*>& written, uint32_t groups) {
        std::vector<RenderBufferBarrier> barriers;
        for (RenderBuffer* buffer : written) {
            barriers.push_back({buffer, RenderBufferAccess::WRITE});
        }
        list->begin();
        list->barriers(RenderBarrierStage::COMPUTE, barriers.data(), uint32_t(barriers.size()), nullptr, 0);
        list->setPipeline(pass.pipeline.get());
        list->setComputePipelineLayout(pass.layout.get());
        list->setComputePushConstants(0, pushConstants);
        list->setComputeDescriptorSet(set.set(), 0);
        list->dispatch(groups, 1, 1);
        submitAndWait(*list);
    }

    template <typename T>
    std::vector<T> contents(RenderBuffer* buffer, size_t count) {
        return valuesOf<T>(readBuffer(*buffer, count * sizeof(T)));
    }

    std::vector<Position> modify(const std::vector<Edit>& edits, const std::vector<Position>& positions) {
        Prism::RSPModifySet set(device.get());
        bindFormatted(set, 1, edits, RenderFormat::R32_UINT);
        RenderBuffer* screen = bindStorage(set, 2, positions);
        const uint32_t modifyCount = uint32_t(edits.size());
        dispatch(library->rspModify, set, &modifyCount, {screen}, (modifyCount + 63) / 64);
        return contents<Position>(screen, positions.size());
    }

private:
    std::vector<std::unique_ptr<RenderBuffer>> buffers_;
};

const std::vector<Position> kBefore = {
    {1.5f, 2.5f, 0.125f, 1.0f}, {11.5f, 12.5f, 0.25f, 2.0f}, {21.5f, 22.5f, 0.375f, 3.0f}, {31.5f, 32.5f, 0.5f, 4.0f}};

void expectBits(const std::vector<Position>& actual, const std::vector<Position>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t v = 0; v < actual.size(); v++) {
        for (size_t c = 0; c < 4; c++) {
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[v][c]), std::bit_cast<uint32_t>(expected[v][c]))
                << "vertex " << v << " component " << c << ": " << actual[v][c] << " vs " << expected[v][c];
        }
    }
}

TEST_F(RSPPassTest, XYEditsAreSignedQuartersAndZEditsSixteenSixteen) {
    const std::vector<Edit> edits = {
        // Vertex 1 X and Y: 0x0145 = 325 -> 81.25, 0xFFF3 = -13 -> -3.25.
        {1 * 2, 0x0145FFF3u},
        // Vertex 3 X and Y: 0x8000 = -32768 -> -8192, 0x7FFF = 32767 -> 8191.75.
        {3 * 2, 0x80007FFFu},
        // Vertex 2 Z: 0x00018000 -> 1.5.
        {2 * 2 + 1, 0x00018000u},
        // Vertex 0 Z: 0xFFFFFFFF rounds to 2^32 before the scale -> 65536.
        {0 * 2 + 1, 0xFFFFFFFFu},
    };
    std::vector<Position> expected = kBefore;
    // Each stored times the vertex's w (1, 2, 3, 4).
    expected[1][0] = 81.25f * 2;
    expected[1][1] = -3.25f * 2;
    expected[3][0] = -8192.0f * 4;
    expected[3][1] = 8191.75f * 4;
    expected[2][2] = 1.5f * 3;
    expected[0][2] = 65536.0f * 1;
    expectBits(modify(edits, kBefore), expected);
}

TEST_F(RSPPassTest, TheLastEditOfAnElementWinsAndEditsBeyondTheBufferAreIgnored) {
    const std::vector<Edit> edits = {
        // Vertex 2 X and Y, replaced below.
        {2 * 2, 0x00040008u},
        {2 * 2 + 1, 0x00020000u},
        // Vertex 2 X and Y again: 3, 4.
        {2 * 2, 0x000C0010u},
        // No such vertices.
        {kPassVertexCount * 2, 0x00040004u},
        {0x7FFFFFFFu, 0x00040004u},
    };
    std::vector<Position> expected = kBefore;
    expected[2][0] = 3.0f * 3;
    expected[2][1] = 4.0f * 3;
    expected[2][2] = 2.0f * 3;
    expectBits(modify(edits, kBefore), expected);
}

TEST_F(RSPPassTest, EditsPastTheFirstGroupAreApplied) {
    // 65 edits need a second group; only the 65th touches vertex 3's depth.
    std::vector<Edit> edits;
    for (uint32_t i = 0; i < 64; i++) {
        edits.push_back({0 * 2, i << 18});  // X = i, Y = 0; the last (63) wins
    }
    edits.push_back({3 * 2 + 1, 0x00030000u});
    std::vector<Position> expected = kBefore;
    expected[0][0] = 63.0f;
    expected[0][1] = 0.0f;
    expected[3][2] = 3.0f * 4;
    expectBits(modify(edits, kBefore), expected);
}

struct FrameHeader {
    uint32_t vertexStart;
    uint32_t vertexCount;
    float prevFrameWeight;
    float curFrameWeight;
};

// Each step rounded to single precision in the order the pass takes them.
Position transform(const Matrix& m, const Position& v) {
    Position r;
    for (size_t c = 0; c < 4; c++) {
        const float xy = m[0][c] * v[0] + m[1][c] * v[1];
        r[c] = (xy + m[2][c] * v[2]) + m[3][c] * v[3];
    }
    return r;
}

// Three vertices, of which the first was processed by an earlier pass; distinct transforms and
// viewports per vertex. The projections' w is a power of two, so the division is exact anywhere.
const std::vector<float> kPositions = {9, 9, 9, 1.5f, -2.25f, 3.0f, -4.0f, 0.5f, 2.75f, 0.75f, 1.25f, -0.5f};
const std::vector<float> kTexcoords = {7, 7, 16.5f, 32.25f, -8.0f, 64.125f, 0.375f, -2.5f};
const std::vector<uint8_t> kColorBytes = {1, 2, 3, 4, 255, 128, 7, 64, 1, 254, 100, 200, 10, 20, 30, 40};
const std::vector<uint16_t> kWorldIndices = {0, 1, 0, 1};
const std::vector<uint16_t> kViewProjIndices = {0, 0, 1, 1};
const std::vector<Matrix> kWorldMatrices = {
    {{{0.5f, 0.25f, -1.0f, 0}, {2.0f, 1.5f, 0.75f, 0}, {-0.5f, 3.0f, 1.25f, 0}, {10.0f, -20.0f, 30.0f, 1}}},
    {{{1.1f, -0.3f, 0.7f, 0}, {0.2f, 0.9f, -1.7f, 0}, {-2.3f, 0.4f, 0.6f, 0}, {-5.5f, 6.25f, 7.125f, 1}}},
};
const std::vector<Matrix> kViewProjMatrices = {
    {{{0.8f, 0.1f, 0.3f, 0}, {-0.2f, 1.3f, 0.5f, 0}, {0.6f, -0.4f, 0.9f, 0}, {3.0f, -1.0f, 0.25f, 2}}},
    {{{-1.2f, 0.6f, 0.2f, 0}, {0.3f, -0.7f, 1.1f, 0}, {0.9f, 0.2f, -0.6f, 0}, {-0.5f, 2.0f, 1.5f, 4}}},
};
struct Fog {
    float multiplier;
    float offset;
};
struct Viewport {
    float scale[3];
    float scalePadding;
    float translate[3];
    float translatePadding;
};
const std::vector<Viewport> kViewports = {{{160, -120, 511}, 0, {160, 120, 512}, 0},
                                          {{320, -240, 255}, 0, {330, 250, 256}, 0}};

TEST_F(RSPPassTest, NewVerticesAreTransformedToTheScreenThroughTheirOwnTransformsAndFogged) {
    // Vertex 1 lies within its fog's range, vertex 2 in front of it (the level clamps to 0),
    // vertex 3 has no fog.
    const std::vector<uint16_t> fogIndices = {1, 2, 1, 0};
    const std::vector<Fog> fogs = {{40.0f, 300.0f}, {20.0f, 80.0f}};
    Prism::RSPProcessSet set(device.get());
    bindFormatted(set, 1, kPositions, RenderFormat::R32_FLOAT);
    bindFormatted(set, 2, std::vector<float>(12, 0.5f), RenderFormat::R32_FLOAT);
    bindFormatted(set, 3, kTexcoords, RenderFormat::R32_FLOAT);
    bindFormatted(set, 4, std::vector<float>(8, 0.5f), RenderFormat::R32_FLOAT);
    bindFormatted(set, 5, kColorBytes, RenderFormat::R8_UINT);
    bindFormatted(set, 6, kColorBytes, RenderFormat::R8_SINT);
    bindFormatted(set, 7, kViewProjIndices, RenderFormat::R16_UINT);
    bindFormatted(set, 8, kWorldIndices, RenderFormat::R16_UINT);
    bindFormatted(set, 9, fogIndices, RenderFormat::R16_UINT);
    for (uint32_t binding = 10; binding <= 12; binding++) {
        bindFormatted(set, binding, std::vector<uint16_t>(4, 0), RenderFormat::R16_UINT);
    }
    bindStorage(set, 13, kViewports);
    bindStorage(set, 14, fogs);
    bindStorage(set, 15, std::vector<float>(12, 0.0f));
    bindStorage(set, 16, std::vector<float>(8, 0.0f));
    bindStorage(set, 17, kViewProjMatrices);
    bindStorage(set, 18, kWorldMatrices);
    const Position sentinel = {-7.0f, -7.0f, -7.0f, -7.0f};
    RenderBuffer* screen = bindStorage(set, 19, std::vector<Position>(4, sentinel));
    RenderBuffer* texcoords = bindStorage(set, 20, std::vector<float>(8, -7.0f));
    RenderBuffer* colors = bindStorage(set, 21, std::vector<Position>(4, sentinel));
    const FrameHeader header = {1, 3, 0.25f, 0.75f};
    dispatch(library->rspProcess, set, &header, {screen, texcoords, colors}, 1);

    std::vector<Position> expectedScreen(4, sentinel);
    std::vector<Position> expectedColors(4, sentinel);
    std::vector<float> expectedTexcoords(8, -7.0f);
    for (size_t v = 1; v < 4; v++) {
        const Position model = {kPositions[v * 3], kPositions[v * 3 + 1], kPositions[v * 3 + 2], 1.0f};
        const Position clip =
            transform(kViewProjMatrices[kViewProjIndices[v]], transform(kWorldMatrices[kWorldIndices[v]], model));
        const Viewport& viewport = kViewports[kViewProjIndices[v]];
        // Screen y grows downwards; the result is stored times w.
        const float w = clip[3];
        const float divided[3] = {clip[0] / w, -clip[1] / w, clip[2] / w};
        for (size_t c = 0; c < 3; c++) {
            expectedScreen[v][c] = (divided[c] * viewport.scale[c] + viewport.translate[c]) * w;
        }
        expectedScreen[v][3] = w;
        for (size_t c = 0; c < 4; c++) {
            expectedColors[v][c] = float(kColorBytes[v * 4 + c]) * (1.0f / 255.0f);
        }
        if (fogIndices[v] != 0) {
            const Fog& fog = fogs[fogIndices[v] - 1];
            const float level = std::clamp(divided[2] * fog.multiplier + fog.offset, 0.0f, 255.0f);
            expectedColors[v][3] = level * (1.0f / 255.0f);
        }
        expectedTexcoords[v * 2] = kTexcoords[v * 2];
        expectedTexcoords[v * 2 + 1] = kTexcoords[v * 2 + 1];
    }
    EXPECT_GT(expectedColors[1][3], 0.0f);
    EXPECT_EQ(expectedColors[2][3], 0.0f);
    expectBits(contents<Position>(screen, 4), expectedScreen);
    expectBits(contents<Position>(colors, 4), expectedColors);
    const auto actualTexcoords = contents<float>(texcoords, 8);
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ(std::bit_cast<uint32_t>(actualTexcoords[i]), std::bit_cast<uint32_t>(expectedTexcoords[i])) << i;
    }
}

TEST_F(RSPPassTest, WorldDataOfNewVerticesComesFromTheCurrentAndThePreviousTransform) {
    // The inverse transposes only scale, so the normals' lengths are exact.
    const std::vector<Matrix> inverseTransposes = {
        {{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}},
        {{{0.25f, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}},
    };
    const std::vector<Matrix> previous = {kWorldMatrices[1], kWorldMatrices[0]};
    const std::vector<float> velocities = {0, 0, 0, 0.5f, -0.25f, 1.0f, -1.5f, 2.0f, 0.125f};
    // Signed normal bytes: vertex 1 along z, vertex 2 along y.
    const std::vector<uint8_t> normalBytes = {1, 1, 1, 0, 0, 0, 0x81, 0, 0, 100, 0, 0};

    Prism::RSPWorldSet set(device.get());
    bindFormatted(set, 1, kPositions, RenderFormat::R32_FLOAT);
    bindFormatted(set, 2, velocities, RenderFormat::R32_FLOAT);
    bindFormatted(set, 3, normalBytes, RenderFormat::R8_SINT);
    bindFormatted(set, 4, kWorldIndices, RenderFormat::R16_UINT);
    bindStorage(set, 5, kWorldMatrices);
    bindStorage(set, 6, inverseTransposes);
    bindStorage(set, 7, previous);
    const Position sentinel = {-7.0f, -7.0f, -7.0f, -7.0f};
    RenderBuffer* positions = bindStorage(set, 8, std::vector<Position>(3, sentinel));
    RenderBuffer* normals = bindStorage(set, 9, std::vector<Position>(3, sentinel));
    RenderBuffer* motion = bindStorage(set, 10, std::vector<Position>(3, sentinel));
    const FrameHeader header = {1, 2, 0.25f, 0.75f};
    dispatch(library->rspWorld, set, &header, {positions, normals, motion}, 1);

    std::vector<Position> expectedPositions(3, sentinel);
    std::vector<Position> expectedMotion(3, sentinel);
    for (size_t v = 1; v < 3; v++) {
        const Matrix& world = kWorldMatrices[kWorldIndices[v]];
        const Position model = {kPositions[v * 3], kPositions[v * 3 + 1], kPositions[v * 3 + 2], 1.0f};
        const Position earlier = {model[0] - velocities[v * 3], model[1] - velocities[v * 3 + 1],
                                  model[2] - velocities[v * 3 + 2], 1.0f};
        expectedPositions[v] = transform(world, model);
        const Position before = transform(previous[kWorldIndices[v]], earlier);
        for (size_t c = 0; c < 3; c++) {
            expectedMotion[v][c] = expectedPositions[v][c] - before[c];
        }
        expectedMotion[v][3] = 0.0f;
    }
    // Vertex 1 (transform 1): (0, 0, -127) scaled by 2 -> (0, 0, -1). Vertex 2 (transform 0):
    // (0, 100, 0) scaled by 4 -> (0, 1, 0).
    const std::vector<Position> expectedNormals = {sentinel, {0, 0, -1, 0}, {0, 1, 0, 0}};
    expectBits(contents<Position>(positions, 3), expectedPositions);
    expectBits(contents<Position>(normals, 3), expectedNormals);
    expectBits(contents<Position>(motion, 3), expectedMotion);
}

struct Light {
    float dirPos[3];
    uint32_t kc;
    float color[3];
    uint32_t kl;
    float copyColor[3];
    uint32_t kq;
};
struct LookAt {
    float x[4];
    float y[4];
};

TEST_F(RSPPassTest, LitVerticesFaceTheirLightsAndLookAtsInModelSpace) {
    // Vertex 0: two lights and the ambient, spherical texture generation along lookAt 0.
    // Vertex 1: a directional light, a point light near enough to shine at full strength, an
    // attenuated one and the ambient, linear texture generation along lookAt 1.
    // Vertex 2: unlit, so its colour bytes and texture coordinates stay, whatever its words say.
    // Vertex 3: lit by vertex 0's lights, without generation.
    const std::vector<uint8_t> bytes = {40, 0x9C, 70, 200, 0x81, 30, 0xF0, 17, 9, 99, 199, 33, 0, 127, 0, 250};
    const std::vector<uint16_t> lightIndices = {0, 3, 0, 0};
    const std::vector<uint8_t> lightCounts = {3, 4, 0, 3};
    const std::vector<uint16_t> lookAtWords = {1 | 0 << 2, 1 | 2 | 1 << 2, 1, 0};
    // Texture-generating vertices hold their texture scales.
    const std::vector<float> texcoords = {1984, 4032, 960, 64, 3.5f, -1.25f, 6.75f, 0.5f};
    const std::vector<Light> lights = {
        {{40, -90, 25}, 0, {0.9f, 0.2f, 0.05f}, 0, {}, 0},     {{-60, 10, 80}, 0, {0.1f, 0.7f, 0.35f}, 0, {}, 0},
        {{0, 0, 0}, 0, {0.96875f, 0.25f, 0.375f}, 0, {}, 0},   {{5, 120, -30}, 0, {0.25f, 0.125f, 0.3f}, 0, {}, 0},
        {{-60, 30, -40}, 8, {0.2f, 0.15f, 0.1f}, 0, {}, 0},    {{-40, -10, -60}, 3, {0.3f, 0.35f, 0.4f}, 4, {}, 5},
        {{0, 0, 0}, 0, {0.0625f, 0.1875f, 0.03125f}, 0, {}, 0}};
    const std::vector<LookAt> lookAts = {{{0.6f, 0.0f, 0.8f, 0}, {0.0f, 1.0f, 0.0f, 0}},
                                         {{-0.28f, 0.96f, 0.0f, 0}, {0.8f, 0.36f, -0.48f, 0}}};

    Prism::RSPProcessSet set(device.get());
    bindFormatted(set, 1, kPositions, RenderFormat::R32_FLOAT);
    bindFormatted(set, 2, std::vector<float>(12, 0.5f), RenderFormat::R32_FLOAT);
    bindFormatted(set, 3, texcoords, RenderFormat::R32_FLOAT);
    bindFormatted(set, 4, std::vector<float>(8, 0.5f), RenderFormat::R32_FLOAT);
    bindFormatted(set, 5, bytes, RenderFormat::R8_UINT);
    bindFormatted(set, 6, bytes, RenderFormat::R8_SINT);
    bindFormatted(set, 7, kViewProjIndices, RenderFormat::R16_UINT);
    bindFormatted(set, 8, kWorldIndices, RenderFormat::R16_UINT);
    bindFormatted(set, 9, std::vector<uint16_t>(4, 0), RenderFormat::R16_UINT);
    bindFormatted(set, 10, lightIndices, RenderFormat::R16_UINT);
    bindFormatted(set, 11, lightCounts, RenderFormat::R8_UINT);
    bindFormatted(set, 12, lookAtWords, RenderFormat::R16_UINT);
    bindStorage(set, 13, kViewports);
    bindStorage(set, 14, std::vector<Fog>{{1, 0}});
    bindStorage(set, 15, lights);
    bindStorage(set, 16, lookAts);
    bindStorage(set, 17, kViewProjMatrices);
    bindStorage(set, 18, kWorldMatrices);
    const Position sentinel = {-7.0f, -7.0f, -7.0f, -7.0f};
    RenderBuffer* screen = bindStorage(set, 19, std::vector<Position>(4, sentinel));
    RenderBuffer* generated = bindStorage(set, 20, std::vector<float>(8, -7.0f));
    RenderBuffer* colors = bindStorage(set, 21, std::vector<Position>(4, sentinel));
    const FrameHeader header = {0, 4, 0.25f, 0.75f};
    dispatch(library->rspProcess, set, &header, {screen, generated, colors}, 1);

    std::vector<Position> expectedColors(4);
    std::vector<float> expectedTexcoords = texcoords;
    int backFacing = 0;
    std::vector<float> pointStrengths;
    for (size_t v = 0; v < 4; v++) {
        for (size_t c = 0; c < 4; c++) {
            expectedColors[v][c] = float(bytes[v * 4 + c]) * (1.0f / 255.0f);
        }
        if (lightCounts[v] == 0) {
            continue;
        }
        const Matrix& world = kWorldMatrices[kWorldIndices[v]];
        const Vec3 normal = normalOf(&bytes[v * 4]);
        std::vector<ReferenceLight> vertexLights;
        for (size_t i = lightIndices[v]; i < size_t(lightIndices[v] + lightCounts[v]); i++) {
            const Light& l = lights[i];
            vertexLights.push_back(
                {{l.dirPos[0], l.dirPos[1], l.dirPos[2]}, {l.color[0], l.color[1], l.color[2]}, l.kc, l.kl, l.kq});
        }
        const Vec3 worldPosition =
            worldPositionOf(world, {kPositions[v * 3], kPositions[v * 3 + 1], kPositions[v * 3 + 2]});
        for (size_t i = 0; i + 1 < vertexLights.size(); i++) {
            const ReferenceLight& light = vertexLights[i];
            Vec3 direction = light.dirPos;
            if (light.kc != 0) {
                for (size_t c = 0; c < 3; c++) {
                    direction[c] -= worldPosition[c];
                }
                const float distanceSquared = dotInOrder(direction, direction);
                pointStrengths.push_back(pointAttenuation(light, distanceSquared, std::sqrt(distanceSquared)));
                EXPECT_GT(dotInOrder(normal, toModelSpace(world, direction)), 0.0f) << "point light " << i;
            }
            backFacing += dotInOrder(normal, toModelSpace(world, direction)) < 0.0f ? 1 : 0;
        }
        const Vec3 lit = litColor(world, worldPosition, normal, vertexLights);
        std::copy(lit.begin(), lit.end(), expectedColors[v].begin());
        if ((lookAtWords[v] & 1) == 0) {
            continue;
        }
        const LookAt& lookAt = lookAts[lookAtWords[v] >> 2];
        const bool linear = (lookAtWords[v] & 2) != 0;
        expectedTexcoords[v * 2] =
            generatedTexcoord(world, normal, {lookAt.x[0], lookAt.x[1], lookAt.x[2]}, linear, texcoords[v * 2]);
        expectedTexcoords[v * 2 + 1] =
            generatedTexcoord(world, normal, {lookAt.y[0], lookAt.y[1], lookAt.y[2]}, linear, texcoords[v * 2 + 1]);
    }
    // The fixture has a light from behind, clamps a channel of vertex 0, and has a point light at
    // full strength and one weakened by its distance, on a vertex no channel of which clamps.
    EXPECT_GT(backFacing, 0);
    EXPECT_EQ(expectedColors[0][0], 1.0f);
    ASSERT_EQ(pointStrengths.size(), 2u);
    EXPECT_EQ(pointStrengths[0], 1.0f);
    EXPECT_LT(pointStrengths[1], 0.5f);
    EXPECT_GT(pointStrengths[1], 0.0f);
    for (size_t c = 0; c < 3; c++) {
        EXPECT_LT(expectedColors[1][c], 1.0f) << c;
    }
    expectBits(contents<Position>(colors, 4), expectedColors);
    const auto actualTexcoords = contents<float>(generated, 8);
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ(std::bit_cast<uint32_t>(actualTexcoords[i]), std::bit_cast<uint32_t>(expectedTexcoords[i]))
            << i << ": " << actualTexcoords[i] << " vs " << expectedTexcoords[i];
    }
}

struct VertexTestCB {
    float resolutionScale[2];
    uint32_t vertexIndex;
    uint32_t srcIndexStart;
    uint32_t dstIndexStart;
    uint32_t indexCount;
};
static_assert(sizeof(VertexTestCB) == 24);

struct VertexTestCase {
    const char* name;
    Position stored;  // the test vertex's screen position times w
    uint32_t vertexIndex;
    bool visible;
};

class VertexTestZTest : public RSPPassTest, public testing::WithParamInterface<VertexTestCase> {};

// A 4x2 native screen drawn at twice the resolution: the 8x4 depth image holds (x + 8 y + 1) / 64
// at pixel (x, y), distinct everywhere.
TEST_P(VertexTestZTest, AHiddenTestVertexCollapsesItsGroupsTriangles) {
    const VertexTestCase& c = GetParam();
    constexpr uint32_t kWidth = 8, kHeight = 4;
    std::vector<float> depths;
    for (uint32_t i = 0; i < kWidth * kHeight; i++) {
        depths.push_back(float(i + 1) / 64.0f);
    }
    auto depth = uploadTexture2D(bytesOf(depths), kWidth, kHeight, RenderFormat::R32_FLOAT);
    const std::vector<uint32_t> sourceIndices = {90, 91, 92, 11, 12, 13, 14, 15, 16, 93, 94, 95};
    const std::vector<uint32_t> sentinel(10, 0xEEEEEEEEu);

    Prism::RSPVertexTestZSet set(device.get());
    Prism::FramebufferSet framebuffer(device.get());
    const Position unused = {1, 1, 0, 1};
    bindStorage(set, 1, std::vector<Position>{unused, c.stored, unused});
    bindStorage(set, 2, sourceIndices);
    RenderBuffer* destination = bindStorage(set, 3, sentinel);
    framebuffer.set()->setTexture(framebuffer.indexOf(2), depth.get(), RenderTextureLayout::SHADER_READ);
    const VertexTestCB push = {{2.0f, 2.0f}, c.vertexIndex, 3, 2, 6};

    const RenderBufferBarrier write{destination, RenderBufferAccess::WRITE};
    list->begin();
    list->barriers(RenderBarrierStage::COMPUTE, &write, 1, nullptr, 0);
    list->setPipeline(library->rspVertexTestZ.pipeline.get());
    list->setComputePipelineLayout(library->rspVertexTestZ.layout.get());
    list->setComputePushConstants(0, &push);
    list->setComputeDescriptorSet(set.set(), 0);
    list->setComputeDescriptorSet(framebuffer.set(), 1);
    list->dispatch(1, 1, 1);
    submitAndWait(*list);

    std::vector<uint32_t> expected = sentinel;
    for (uint32_t i = 0; i < 6; i++) {
        expected[2 + i] = c.visible ? sourceIndices[3 + i] : c.vertexIndex;
    }
    EXPECT_EQ(contents<uint32_t>(destination, sentinel.size()), expected);
}

// Screen (1.25, 0.75) lies on pixel (2, 1), depth 11/64; (3.5, 1.5) on pixel (7, 3), depth 32/64,
// where a missed resolution scale would read pixel (3, 1), depth 12/64.
INSTANTIATE_TEST_SUITE_P(Vertices, VertexTestZTest,
                         testing::Values(VertexTestCase{"AtTheDrawnDepth", {2.5f, 1.5f, 22.0f / 64, 2.0f}, 1, true},
                                         VertexTestCase{
                                             "BehindTheDrawnDepth", {2.5f, 1.5f, 24.0f / 64, 2.0f}, 1, false},
                                         VertexTestCase{"OnTheScaledPixel", {3.5f, 1.5f, 0.45f, 1.0f}, 1, true},
                                         VertexTestCase{"RightOfTheTarget", {4.0f, 0.5f, 0.0f, 1.0f}, 1, false},
                                         VertexTestCase{"BehindTheEye", {-1.25f, -0.75f, -11.0f / 64, -1.0f}, 1, false},
                                         VertexTestCase{"BeyondTheVertices", {2.5f, 1.5f, 22.0f / 64, 2.0f}, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two triangles folded along an edge, one corner of the second a copy of a corner of the first,
// and a third triangle meeting the first at a corner of another colour; a triangle before the
// run is left alone.
TEST_F(RSPPassTest, SmoothNormalsSumTheFacesAroundEachCornerOfOneColour) {
    const std::vector<Position> positions = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}, {4, 0, 0, 1}, {0, 0, -2, 1},
                                             {0, 4, 0, 1}, {0, 4, 4, 1}, {4, 4, 0, 1}, {9, 9, 9, 1}};
    const std::vector<uint32_t> colors = {0x10203040, 0x50607080, 0x90A0B0C0, 0x50607080, 0x11223344,
                                          0x90A0B0C1, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
    const std::vector<uint32_t> faces = {8, 8, 8, 0, 1, 2, 3, 0, 4, 5, 6, 7};
    Prism::RSPSmoothNormalSet set(device.get());
    bindStorage(set, 1, positions);
    bindStorage(set, 2, colors);
    bindStorage(set, 3, faces);
    const Position sentinel = {-7.0f, -7.0f, -7.0f, -7.0f};
    RenderBuffer* normals = bindStorage(set, 4, std::vector<Position>(positions.size(), sentinel));
    const uint32_t push[2] = {3, 9};
    dispatch(library->rspSmoothNormal, set, push, {normals}, 1);

    // Face normals as wound: (0, 0, 16), (0, -8, 0), (0, 16, 0).
    auto normalised = [](float x, float y, float z) {
        const float length = std::sqrt((x * x + y * y) + z * z);
        return Position{x / length, y / length, z / length, 0.0f};
    };
    const Position folded = normalised(0, -8, 16);
    const std::vector<Position> expected = {folded,
                                            folded,
                                            normalised(0, 0, 16),
                                            folded,
                                            normalised(0, -8, 0),
                                            normalised(0, 16, 0),
                                            normalised(0, 16, 0),
                                            normalised(0, 16, 0),
                                            sentinel};
    expectBits(contents<Position>(normals, positions.size()), expected);
}

}  // namespace
}  // namespace prism_test
