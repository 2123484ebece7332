#pragma once
// The resource viewer's loaders, controls and draws, called from its processes. The game keeps
// them between its named routines; they have no entry of their own in the function list.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section49 {

// The kind of the resource whose data starts at `data`: "GIMO" model, "GIMM" animation, "BMP"
// image, "HIT" hit shape, anything else unknown.
std::int32_t velm_resource_kind_of(GuestMemory mem, std::uint32_t data);

void velm_resource_viewer_load_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_load_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_control_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_control_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_model(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_image(std::uint8_t* rdram, guest_context* ctx);
void velm_resource_viewer_draw_info(std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::section49
