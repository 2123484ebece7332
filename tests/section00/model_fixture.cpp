#include "model_fixture.h"

#include "game/section00/model_properties.h"

#include <bit>

namespace section00_test {

using namespace game::section00;

namespace {

void put_command(GuestMemory mem, std::uint32_t& at, std::uint32_t w0, std::uint32_t w1) {
    mem.set_u32(at, w0);
    mem.set_u32(at + 4, w1);
    at += 8;
}

// G_VTX of n vertices from vertex `first` of the vertex segment into slots 0..n-1.
std::uint32_t vtx_w0(std::uint32_t n) { return 0x01000000u | (n << 12) | (n << 1); }
std::uint32_t tri_w(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return (a << 17) | (b << 9) | (c << 1); }

}  // namespace

ModelTest::ModelTest() {
    call(velm_heap_init, {kModelHeap, kModelHeapSize});
    const std::uint32_t d = kModelData;
    mem.set_s16(d + 0x0A, 0x0123);
    mem.set_u32(d + 0x0C, kMeshTableOffset);
    mem.set_u32(d + 0x14, kNodeTableOffset);
    mem.set_s16(d + 0x2A, kVertexCount);
    mem.set_u32(d + 0x2C, kVertexOffset);
    mem.set_s16(d + 0x32, -7);
    mem.set_u32(d + 0x34, kMorphTableOffset);
    mem.set_s32(d + 0x3C, kTranslationScale);
    mem.set_u32(d + 0x44, kFirstSegment);
    mem.set_u32(d + 0x4C, kVertexSegment);
    const std::uint32_t steps[3] = {0, 1, 2};
    const std::uint32_t axes[3] = {3, 4, 5};
    set_orders(steps, axes);

    for (std::uint32_t n = 0; n < 5; ++n) {
        const std::uint32_t desc = d + kNodeTableOffset + velm_node_desc::kSize * n;
        mem.set_s32(desc, kNodeMeshes[n]);
        for (std::uint32_t w = 0; w < 9; ++w) {
            mem.set_u32(desc + 4 + 4 * w, model_expected::kNodeTransforms[n][w]);
        }
        mem.set_s32(desc + 0x28, kNextSibling[n]);
        mem.set_s32(desc + 0x2C, kFirstChild[n]);
    }

    // Vertices: positions, texture coordinates and the three blended bytes differ per vertex.
    for (std::int16_t v = 0; v < kVertexCount; ++v) {
        const std::uint32_t at = d + kVertexOffset + kVertexSize * static_cast<std::uint32_t>(v);
        mem.set_s16(at + 0, static_cast<std::int16_t>(10 * v + 1));
        mem.set_s16(at + 2, static_cast<std::int16_t>(-20 * v - 2));
        mem.set_s16(at + 4, static_cast<std::int16_t>(30 * v + 3));
        mem.set_s16(at + 8, static_cast<std::int16_t>(v * 32));
        mem.set_s16(at + 10, static_cast<std::int16_t>(v * 64));
        mem.set_s8(at + 12, static_cast<std::int8_t>(v + 10));
        mem.set_s8(at + 13, static_cast<std::int8_t>(-v - 20));
        mem.set_s8(at + 14, static_cast<std::int8_t>(3 * v));
        mem.set_u8(at + 15, static_cast<std::uint8_t>(0xF0 + v));
    }

    // Meshes: pass 24, 25, 24; alpha 0x81, 0x82, 0x83; ordinary matrices; no extras.
    for (std::uint32_t m = 0; m < 3; ++m) {
        const std::uint32_t entry = d + kMeshTableOffset + 28 * m;
        mem.set_u32(entry + 0x00, kMaterialOffsets[m]);
        mem.set_s32(entry + 0x04, m == 1 ? 25 : 24);
        mem.set_u32(entry + 0x08, 0x81 + m);
        mem.set_s32(entry + 0x0C, 26);
        const std::uint32_t item = d + kMaterialOffsets[m];
        mem.set_u32(item + 0x00, kDisplayListOffsets[m]);
        mem.set_s32(item + 0x04, 11);
        mem.set_s32(item + 0x08, 14);
        mem.set_s32(item + 0x0C, 21);
        mem.set_s32(item + 0x10, 22);
        for (std::uint32_t c = 0; c < 6; ++c) {
            mem.set_u32(item + 0x14 + 4 * c, 0x10 * (m + 1) + c);
        }
        mem.set_u32(item + 44, 0);
    }
    // Display lists: mesh 0 a quad of vertices 0-3, mesh 1 a triangle of 4-6, mesh 2 a quad of 4-7.
    std::uint32_t at = d + kDisplayListOffsets[0];
    put_command(mem, at, vtx_w0(4), kVertexSegment << 24);
    put_command(mem, at, 0x06000000u | tri_w(0, 1, 2), tri_w(0, 2, 3));
    put_command(mem, at, 0xDF000000u, 0);
    at = d + kDisplayListOffsets[1];
    put_command(mem, at, vtx_w0(3), kVertexSegment << 24 | 4 * kVertexSize);
    put_command(mem, at, 0x05000000u | tri_w(0, 1, 2), 0);
    put_command(mem, at, 0xDF000000u, 0);
    at = d + kDisplayListOffsets[2];
    put_command(mem, at, vtx_w0(4), kVertexSegment << 24 | 4 * kVertexSize);
    put_command(mem, at, 0x06000000u | tri_w(0, 1, 2), tri_w(1, 3, 2));
    put_command(mem, at, 0xDF000000u, 0);

    // Morph target 0 at its offset: vertices 2, 3, 4.
    mem.set_u32(d + kMorphTableOffset, kMorphTargetOffset);
}

void ModelTest::set_orders(const std::uint32_t steps[3], const std::uint32_t axes[3]) const {
    for (std::uint32_t k = 0; k < 3; ++k) {
        mem.set_u8(kModelData + 0x57 - k, static_cast<std::uint8_t>(steps[k]));
        mem.set_u8(kModelData + 0x5F - k, static_cast<std::uint8_t>(axes[k]));
    }
}

void ModelTest::plant_animation(std::int16_t channels) const {
    const std::uint32_t a = kAnimData;
    mem.set_u32(a + 0x14, kAnimNodeTableOffset);
    mem.set_s16(a + 0x1A, channels);
    mem.set_u32(a + 0x1C, kChannelOffset);
    mem.set_u32(a + 0x24, kCurveOffset);
    for (std::uint32_t n = 0; n < 5; ++n) {
        const std::uint32_t desc = a + kAnimNodeTableOffset + velm_node_desc::kSize * n;
        for (std::uint32_t w = 0; w < 9; ++w) {
            const float model = std::bit_cast<float>(model_expected::kNodeTransforms[n][w]);
            const float delta = w < 3 ? 100.0f : w < 6 ? 200.0f : 0.5f;
            mem.set_f32(desc + 4 + 4 * w, model + delta + static_cast<float>(n));
        }
    }
}

void ModelTest::set_channel(std::uint32_t n, std::int32_t type, std::int32_t w10, std::int32_t w14,
                            std::int32_t w18) const {
    const std::uint32_t c = kAnimData + kChannelOffset + 28 * n;
    mem.set_s32(c + 0x00, type);
    mem.set_s32(c + 0x10, w10);
    mem.set_s32(c + 0x14, w14);
    mem.set_s32(c + 0x18, w18);
}

void ModelTest::set_curve(std::uint32_t n, std::int32_t interpolation,
                          const std::vector<std::vector<float>>& keys) const {
    const std::uint32_t c = kAnimData + kCurveOffset + 16 * n;
    const std::uint32_t key_offset = kKeyOffset + 0x100 * n;
    mem.set_s32(c + 0x00, interpolation);
    mem.set_s32(c + 0x08, static_cast<std::int32_t>(keys.size()));
    mem.set_u32(c + 0x0C, key_offset);
    std::uint32_t at = kAnimData + key_offset;
    for (const auto& key : keys) {
        for (const float v : key) {
            mem.set_f32(at, v);
            at += 4;
        }
    }
}

void ModelTest::set_length(float length) const { mem.set_f32(kAnimData + kChannelOffset + 4, length); }

velm_model_node ModelTest::node_of(std::uint32_t instance_address, std::int32_t id) {
    return {mem, call(velm_model_find_node, {instance_address, static_cast<std::uint32_t>(id)}).v0()};
}

bool ModelTest::heap_is_empty() const {
    const std::uint32_t head = mem.u32(kHeapHead);
    return mem.u32(head) == 0 && mem.u32(head + 8) == 0;
}

}  // namespace section00_test
