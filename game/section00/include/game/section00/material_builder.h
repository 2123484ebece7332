#pragma once
// The render state of a heap model's mesh: depth and fog from the two draw parameters, the render
// mode from the draw mode and the material's surface kind, the colour combiner from its combine
// kind, lighting and light colours, the primitive colour with the mesh's alpha, the colour
// override, and the highlight, texture-generation and culling extras of the mesh. Every material
// ends in a call of a display list of the model data.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The
// render-mode and combiner routines take a0 the address of a display-list pointer word and a1 a
// material item, and append at most one command there.
#define VELM_SECTION00_MATERIAL_BUILDER(F, ALIAS)                                            \
    /* Depth render modes. */                                                                \
    F(velm_material_render_mode_zb, 0x80039B7C, 0xC4)                                        \
    /* Fog and depth render modes. */                                                        \
    F(velm_material_render_mode_zb_fog, 0x80039C40, 0xC4)                                    \
    /* Render modes without depth. */                                                        \
    F(velm_material_render_mode, 0x80039D04, 0xC4)                                           \
    /* Fog render modes without depth. */                                                    \
    F(velm_material_render_mode_fog, 0x80039DC8, 0xC4)                                       \
    /* One-cycle primitive combiner (the tint override). */                                  \
    F(velm_s0_80039E8C, 0x80039E8C, 0xB0)                                                    \
    /* Two-cycle primitive-alpha combiner. */                                                \
    F(velm_s0_80039F3C, 0x80039F3C, 0xA8)                                                    \
    /* One-cycle combiner. */                                                                \
    F(velm_s0_80039FE4, 0x80039FE4, 0x1BC)                                                   \
    /* Two-cycle combiner. */                                                                \
    F(velm_s0_8003A1A0, 0x8003A1A0, 0x218)                                                   \
    /* a0 address of a display-list pointer word, a1 mesh entry, a2 model data, a3 alpha. */ \
    F(velm_material_build, 0x8003A3B8, 0x85C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MATERIAL_BUILDER)

namespace game::section00 {

struct velm_mesh_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 28;
    static constexpr std::int32_t kPassA = 24;
    static constexpr std::int32_t kPassB = 25;
    static constexpr std::int32_t kOrdinaryMatrix = 26;
    static constexpr std::int32_t kHighlight = 35;
    static constexpr std::int32_t kTextureGeneration = 37;
    static constexpr std::int32_t kBackFaceCulling = 39;

    GuestField<std::uint32_t> first_item{this, 0x00};  // from the model data
    GuestField<std::int32_t> pass{this, 0x04};
    GuestField<std::uint8_t> default_alpha{this, 0x0B};
    GuestField<std::int32_t> matrix_kind{this, 0x0C};
    GuestField<std::int32_t> highlight{this, 0x10};
    GuestField<std::int32_t> texture_generation{this, 0x14};
    GuestField<std::int32_t> culling{this, 0x18};
};

struct velm_material_item : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 44;
    static constexpr std::int32_t kOpaque = 11;
    static constexpr std::int32_t kTranslucent = 12;
    static constexpr std::int32_t kTextureEdge = 13;
    static constexpr std::int32_t kFirstCombine = 14;
    static constexpr std::int32_t kSetLightColours = 20;
    static constexpr std::int32_t kLightingOff = 21;
    static constexpr std::int32_t kShaded = 22;

    GuestField<std::uint32_t> display_list{this, 0x00};  // from the model data; 0 ends the list
    GuestField<std::int32_t> surface{this, 0x04};
    GuestField<std::int32_t> combine{this, 0x08};
    GuestField<std::int32_t> light{this, 0x0C};
    GuestField<std::int32_t> shading{this, 0x10};
    GuestField<std::uint32_t> a_red{this, 0x14}, a_green{this, 0x18}, a_blue{this, 0x1C};
    GuestField<std::uint32_t> b_red{this, 0x20}, b_green{this, 0x24}, b_blue{this, 0x28};
};

}  // namespace game::section00
