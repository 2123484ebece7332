// Routines the game keeps beside the quad-animation viewer that no code calls and no process
// installs: a heap probe, the set-up and a draw of three turning objects, and a four-view draw of
// the viewer's scene under cameras 0 to 3.
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_matrix.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/text_output.h"
#include "game/section49/quad_viewer.h"
#include "runtime/guest_call.h"

using namespace game::section49;
namespace s0 = game::section00;
namespace gbi = s0::gbi;

namespace quad_viewer_uncalled {

constexpr std::uint32_t kProbeBytes = 1200;
constexpr std::uint32_t kProbeFormat = 0x801B7C10;
// The display list the three objects show, a display-list part (kind 1), and their x.
constexpr std::uint32_t kObjectDisplayList = 0x801B75C8;
constexpr std::uint8_t kDisplayListPart = 1;
constexpr float kObjectX[3] = {0.0f, 200.0f, 400.0f};

s0::velm_object_record object(GuestMemory mem, std::uint32_t n) {
    return s0::velm_object_record{mem, s0::objects::record(n)};
}

}  // namespace quad_viewer_uncalled

namespace game::section49 {

void velm_s49_heap_probe(std::uint8_t* rdram, guest_context* ctx) {
    using namespace quad_viewer_uncalled;
    const std::uint32_t block = GuestCall{rdram, ctx}.arg(kProbeBytes).call(velm_heap_alloc).v0();
    GuestCall{rdram, ctx}.arg(kProbeFormat).arg(block).call(velm_debug_print);
    GuestCall{rdram, ctx}.arg(block).call(velm_heap_free);
}

void velm_s49_spin_objects_create(std::uint8_t* rdram, guest_context*) {
    using namespace quad_viewer_uncalled;
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const s0::velm_object_record record = object(mem, n);
        record.part_kind(0) = kDisplayListPart;
        record.part_handle(0) = kObjectDisplayList;
        record.state = s0::velm_object_record::kActive;
        record.position(0) = kObjectX[n];
        record.position(1) = 0.0f;
        record.position(2) = 0.0f;
    }
}

void velm_s49_objects_draw_loaded(std::uint8_t* rdram, guest_context* ctx) {
    using namespace quad_viewer_uncalled;
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const s0::velm_object_record record = object(mem, n);
        if (record.state != 0) {
            GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_load_matrix);
            GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_dl_call_attachment);
        }
    }
}

void velm_quad_viewer_draw_alternate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(0u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(45.0f)
        .arg_float_bits(1.3333334f)
        .arg_float_bits(50.0f)
        .arg_float_bits(20000.0f)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    for (std::uint32_t n = 0; n < 4; ++n) {
        s0::dl_append(mem, gbi::kCallDisplayList, s0::kQuarterViewportLists[n]);
        GuestCall{rdram, ctx}.arg(camera(n)).arg(1u).call(velm_camera_load_view);
        GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
        velm_quad_viewer_draw_objects(rdram, ctx);
    }
    s0::dl_append(mem, gbi::kCallDisplayList, s0::kFullScreenViewportList);
    velm_quad_viewer_draw_title(rdram, ctx);
    GuestCall{rdram, ctx}.arg(32u).arg(208u).arg(3u).call(velm_debug_perf_meter_draw);
}

}  // namespace game::section49
