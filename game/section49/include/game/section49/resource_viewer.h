#pragma once
// Mode 80, the resource viewer: shows one resource of the cartridge at a time (a model with or
// without its animation, or an image), picked by ROM table and item, in object record 0. A path
// for pooled models is kept beside the heap models' one, though no resource is classed for it.

#include "game/function_table.h"
#include "game/section49/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION49_RESOURCE_VIEWER(F, ALIAS)      \
    /* a0 force a reload (nonzero). */                \
    F(velm_s49_remaining_801B6B70, 0x801B6B70, 0x460) \
    F(velm_resource_viewer_update, 0x801B6FD0, 0xD8)  \
    F(velm_s49_remaining_801B70A8, 0x801B70A8, 0x120) \
    F(velm_resource_viewer_entry, 0x801B71C8, 0x188)

VELM_SECTION_FUNCTIONS(section49, VELM_SECTION49_RESOURCE_VIEWER)

namespace game::section49 {

// The tables the viewer steps through (overlay data): {ROM table, item count}, ended by a table
// number of -1.
struct velm_viewer_table : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    static constexpr std::int32_t kEnd = -1;
    GuestField<std::int32_t> table{this, 0};
    GuestField<std::int32_t> count{this, 4};
};
constexpr std::uint32_t kViewerTables = 0x801B7690;

// The viewer's state (signed words).
constexpr std::uint32_t kViewerTableIndex = 0x801B7DBC;
constexpr std::uint32_t kViewerItem = 0x801B7DB0;
constexpr std::uint32_t kViewerKind = 0x801B7DAC;
constexpr std::uint32_t kViewerModelItem = 0x801B7D8C;
constexpr std::uint32_t kViewerAnimationItem = 0x801B7DA0;
constexpr std::uint32_t kViewerTextureItem = 0x801B7D9C;
constexpr std::uint32_t kViewerFog = 0x801B7D88;
constexpr std::uint32_t kViewerRow = 0x801B7D94;
constexpr std::uint32_t kViewerLeaveCounter = 0x801B7D90;

// The pose a model keeps across loads: position, rotations about x, y, z, scales (floats).
constexpr std::uint32_t kViewerPose[9] = {0x801B7DB8, 0x801B7DA4, 0x801B7D7C, 0x801B7D98, 0x801B7D80,
                                          0x801B7D84, 0x801B7DB4, 0x801B7DA8, 0x801B7D78};

// The kinds `velm_resource_kind_of` tells apart by a resource's first bytes.
enum ResourceKind : std::int32_t {
    kResourceUnknown = 0,
    kResourceModel = 1,
    kResourceAnimation = 2,
    kResourceImage = 3,
    kResourcePoolModel = 4,
    kResourceHitShape = 5,
};

constexpr std::int32_t kNoItem = -1;

// The viewer's loaders, controls and draws, called from its processes. The game keeps them
// between its named routines; they have no entry of their own in the function list.

// The kind of the resource whose data starts at `data`: "GIMO" model, "GIMM" animation, "BMP"
// image, "HIT" hit shape, anything else unknown.
std::int32_t velm_resource_kind_of(GuestMemory mem, std::uint32_t data);

void velm_resource_viewer_load_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_load_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_load_pool_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_control_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_control_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_control_pool_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_pool_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_info(std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::section49
