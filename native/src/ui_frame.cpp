#include "native/ui_frame.h"

#include "native/game_ram.h"
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/ui_hud_gauge.h"
#include "native/ui_scene.h"

#include "game/section00/object_matrix.h"
#include "game/section00/resource_manager.h"
#include "game/section01/message_window.h"
#include "game/section01/text_slots.h"
#include "game/section02/ending_drawing.h"
#include "game/section02/ending_screen.h"
#include "game/section02/file_screen.h"
#include "game/section02/file_screen_drawing.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section03/item_screen.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace velm::native_session {

namespace ui_frame {

namespace s0 = game::section00;

NativeUiFrame& frame() {
    static NativeUiFrame f;
    return f;
}

// The drawing functions whose data the drawing itself advances, with that data.
struct DrawData {
    std::uint32_t function;
    std::uint32_t data;
    std::uint32_t length;
};
constexpr DrawData kDrawData[kUiDrawStates] = {
    {game::section01::fn::velm_text_slots_draw, game::section01::kTextSlots, 288},  // section 1: the eight text slots
    {game::section01::fn::velm_message_draw, game::section01::kArrowBobDirection, 12},  // section 1: the message window
    {game::section02::fn::velm_s2_menu_801BDEFC, game::section02::kFileState, 396},     // section 2
    {game::section02::fn::velm_ending_draw_shutter, game::section02::kEndingShutterInset, 4},         // section 2
    {game::section01::fn::velm_message_indicator_draw, game::section01::kIndicatorBobDirection, 48},  // section 1
    {game::section02::fn::velm_file_screen_draw, game::section02::kFilePointerCountdown, 456},        // section 2
    {game::section02::fn::velm_stage_map_draw_cursor, game::section02::kMapCursorCounter, 4},         // section 2
    {game::section02::fn::velm_stage_map_draw_walker, game::section02::kMapWalkerBob, 4},             // section 2
    {game::section02::fn::velm_stage_map_draw_walker, game::section02::kMapBobRising, 4},             // section 2
    {game::section03::fn::velm_item_screen_draw_base, game::section03::velm_item_screen::kBounceOffset,
     1},  // section 3, screen A
    {game::section03::fn::velm_item_screen_draw_base, game::section03::velm_item_screen::kBounceDirection,
     1},                                                                                // section 3, screen A
    {game::section01::fn::velm_message_draw, game::section01::kCursorBobDirection, 4},  // section 1
    {game::section01::fn::velm_message_draw, game::section01::kCursorBobOffset, 4},     // section 1
};

// The window of the guest stack the matrix builds may use: 0x800 bytes below the stack pointer
// and 0x200 above.
constexpr std::uint32_t kStackBelow = 0x800;
constexpr std::uint32_t kStackWindow = 0xA00;

using game::section00::velm_object_record;

std::vector<std::uint8_t> read_data(const GuestMemory& mem, const NativeUiDrawState& state) {
    std::vector<std::uint8_t> bytes(state.length);
    mem.read_be(state.data, bytes);
    return bytes;
}

void write_data(const GuestMemory& mem, const NativeUiDrawState& state, const std::vector<std::uint8_t>& bytes) {
    mem.write_be(state.data, bytes);
}

// f: how far the frame lies into the tick that the last Source update began.
double fraction_at(const NativeUiSource& source, std::int64_t time) {
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, time - source.source_time));
    const double f = elapsed * 60.0 / (static_cast<double>(source.divider) * 1'000'000'000.0);
    return std::clamp(f, 0.0, 1.0);
}

void undo_log(const GuestMemory& mem, NativeUiFrame& f) {
    for (auto entry = f.undo.rbegin(); entry != f.undo.rend(); ++entry) {
        mem.set_u32(entry->address, entry->previous);
    }
    f.undo.clear();
}

void rebuild_matrices(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t window = static_cast<std::uint32_t>(ctx->r[reg::sp]) - kStackBelow;
    if (!native_game_ram::inside(window, 4, kStackWindow)) {
        throw std::logic_error("Invalid Native menu math stack");
    }
    std::vector<std::uint8_t> saved(kStackWindow);
    mem.read_be(window, saved);
    for (const NativeUiObjectPose& pose : frame().poses) {
        guest_context copy;
        native_copy_guest_context(&copy, ctx);
        GuestCall{rdram, &copy}.arg(pose.object).call_at(s0::fn::velm_object_build_matrix);
    }
    mem.write_be(window, saved);
}

void draw_begin(const GuestMemory& mem, NativeUiFrame& f, NativeUiDrawState& state, std::int64_t count) {
    if (state.drawing) {
        throw std::logic_error("Nested UI drawing");
    }
    state.drawing = true;
    state.restore_after_draw = !f.new_source_tick;
    state.begin_count = count;
    if (f.new_source_tick) {
        state.per_tick.push_back(read_data(mem, state));
    } else {
        state.saved = read_data(mem, state);
        if (state.next_copy < state.per_tick.size()) {
            write_data(mem, state, state.per_tick[state.next_copy]);
        }
    }
    ++state.next_copy;
}

void draw_end(const GuestMemory& mem, NativeUiDrawState& state) {
    if (!state.drawing) {
        throw std::logic_error("Unbalanced UI drawing");
    }
    if (state.restore_after_draw) {
        write_data(mem, state, state.saved);
    }
    state.drawing = false;
}

bool frame_active() { return frame().in_equations; }

// The message indicator's sound plays once per tick, on the tick's first native frame only.
constexpr std::uint32_t kMessageIndicatorDraw = game::section01::fn::velm_message_indicator_draw;
bool new_source_tick(std::uint32_t function) {
    const NativeUiFrame& f = frame();
    return !(f.in_frame && function == kMessageIndicatorDraw) || f.new_source_tick;
}

bool item_cap_word(std::uint32_t key) {
    return (key - kUiItemRecords) % kUiItemRecordSize == game::section02::velm_menu_item::kYSpeed;
}

float publish_increment(float value, float increment, std::uint32_t key) {
    const float sum = value + increment;
    NativeUiFrame& f = frame();
    if (!f.in_equations) {
        return sum;
    }
    float next = item_cap_word(key) ? std::min(sum, 30.0f) : sum;
    float out = next;
    const double d = static_cast<double>(next) - static_cast<double>(value);
    if (f.fraction != 1.0) {
        const double v = value;
        next = static_cast<float>(f.fraction * d + v);
        out = static_cast<float>(d * 0.5 * f.fraction * (f.fraction + 1.0) + v * f.fraction);
    }
    f.published.push_back({key, std::bit_cast<std::uint32_t>(next), out});
    return next;
}

float frame_increment(float x, std::uint32_t key) {
    const NativeUiFrame& f = frame();
    if (!f.in_equations) {
        return x;
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    for (const NativeUiPublishedIncrement& p : f.published) {
        if (p.key == key && p.new_bits == bits) {
            return p.out;
        }
    }
    return static_cast<float>(static_cast<double>(x) * f.fraction);
}

float scale_float(float x) {
    const NativeUiFrame& f = frame();
    return f.in_equations ? static_cast<float>(static_cast<double>(x) * f.fraction) : x;
}

double scale_double(double x) {
    const NativeUiFrame& f = frame();
    return f.in_equations ? x * f.fraction : x;
}

double lagged_double(double a, double b) {
    const NativeUiFrame& f = frame();
    return f.in_equations ? a - (1.0 - f.fraction) * b : a;
}

}  // namespace ui_frame

using namespace ui_frame;

const NativeUiFrame& native_ui_frame() { return frame(); }
NativeUiStageMap& native_ui_stage_map_state() { return frame().stage_map; }
void native_ui_stage_map_mark_valid() { frame().stage_map_values_valid = true; }

void native_ui_frame_reset() {
    NativeUiFrame& f = frame();
    if (f.in_frame) {
        throw std::logic_error("UI reset during frame");
    }
    std::unique_ptr<runtime::GuestRamImage> image = std::move(f.image);
    f = {};
    f.image = std::move(image);
}

void native_ui_frame_activate() {
    native_ui_frame_reset();
    NativeUiFrame& f = frame();
    if (f.image == nullptr) {
        f.image = std::make_unique<runtime::GuestRamImage>();
    }
    for (std::size_t i = 0; i < kUiDrawStates; ++i) {
        f.draw_states[i] = {};
        f.draw_states[i].function = kDrawData[i].function;
        f.draw_states[i].data = kDrawData[i].data;
        f.draw_states[i].length = kDrawData[i].length;
    }
}

void velm_native_ui_draw_boundary(std::uint8_t* rdram, guest_context*, std::uint32_t function, std::uint32_t end) {
    NativeUiFrame& f = frame();
    const NativeUiSource& source = native_ui_source();
    if (!f.in_frame || source.rdram != rdram) {
        return;
    }
    if (function == kUiStageMapBitmapDraw) {
        native_ui_stage_map_draw_boundary(rdram, end);
    }
    const GuestMemory mem{rdram};
    for (NativeUiDrawState& state : f.draw_states) {
        if (state.function != function) {
            continue;
        }
        if (end == 0) {
            draw_begin(mem, f, state, source.source_count);
        } else {
            draw_end(mem, state);
        }
    }
}

void native_ui_write_word(std::uint8_t* rdram, std::uint32_t address, std::uint32_t value) {
    const GuestMemory mem{rdram};
    frame().undo.push_back({address, mem.u32(address)});
    mem.set_u32(address, value);
}

void native_ui_capture_object(std::uint8_t* rdram, std::uint32_t object) {
    std::vector<NativeUiObjectPose>& poses = frame().poses;
    if (std::any_of(poses.begin(), poses.end(), [object](const NativeUiObjectPose& p) { return p.object == object; })) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_record o{mem, object};
    NativeUiObjectPose pose{object, static_cast<std::uint32_t>(o.state.get()), o.part_handle(0), {}, {}, 0};
    for (std::uint32_t i = 0; i < 16; ++i) {
        pose.matrix[i] = mem.u32(o.matrix() + 4 * i);
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        pose.position[i] = mem.u32(o.world_position(i).address());
    }
    pose.matrix_valid = o.matrix_valid;
    poses.push_back(pose);
}

void native_ui_restore_objects(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (const NativeUiObjectPose& pose : frame().poses) {
        const velm_object_record o{mem, pose.object};
        if (static_cast<std::uint32_t>(o.state.get()) != pose.state || o.part_handle(0) != pose.first_part) {
            continue;
        }
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(o.matrix() + 4 * i, pose.matrix[i]);
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u32(o.world_position(i).address(), pose.position[i]);
        }
        o.matrix_valid = pose.matrix_valid;
    }
}

void native_ui_frame_begin(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t) {
    NativeUiFrame& f = frame();
    if (f.in_frame) {
        throw std::logic_error("Nested UI frame");
    }
    const NativeUiSource& source = native_ui_source();
    if (rdram == nullptr || source.rdram != rdram || source.kind == kUiNone ||
        native_ui_scene_kind(rdram) != source.kind) {
        return;
    }
    f.in_frame = true;
    f.undo.clear();
    f.poses.clear();
    f.stage_map_values_valid = false;
    f.new_source_tick = source.source_count != f.last_count;
    f.last_count = source.source_count;
    for (NativeUiDrawState& state : f.draw_states) {
        state.next_copy = 0;
        if (f.new_source_tick) {
            state.per_tick.clear();
        }
    }
    f.fraction = fraction_at(source, time);
    try {
        native_ui_scene_evaluate(rdram, ctx);
        if (!f.poses.empty()) {
            rebuild_matrices(rdram, ctx);
        }
    } catch (...) {
        native_ui_restore_objects(rdram);
        undo_log(GuestMemory{rdram}, f);
        f.poses.clear();
        f.in_frame = false;
        throw;
    }
}

void native_ui_frame_end(std::uint8_t*, guest_context*) {
    NativeUiFrame& f = frame();
    if (!f.in_frame) {
        return;
    }
    std::uint8_t* rdram = native_ui_source().rdram;
    const GuestMemory mem{rdram};
    native_ui_restore_objects(rdram);
    f.poses.clear();
    for (NativeUiDrawState& state : f.draw_states) {
        if (state.drawing && state.restore_after_draw) {
            write_data(mem, state, state.saved);
        }
        state.drawing = false;
    }
    undo_log(mem, f);
    // A drawing that ended early leaves no bracket open for the next frame to trip over.
    f.stage_map.bitmap_open = false;
    f.stage_map.draw_open = false;
    f.in_frame = false;
}

NativeUiEquations::NativeUiEquations() {
    frame().in_equations = true;
    frame().published.clear();
}

NativeUiEquations::~NativeUiEquations() {
    frame().in_equations = false;
    frame().published.clear();
}

void install_ui_frame_hooks() {
    ::native_ui_frame_begin.install(guarded<native_ui_frame_begin>);
    ::native_ui_frame_end.install(guarded<native_ui_frame_end>);
    ::velm_native_ui_draw_boundary.install(guarded<velm_native_ui_draw_boundary>);
    velm_native_ui_frame_active.install(guarded<frame_active>);
    velm_native_ui_sound_gate.install(guarded<new_source_tick>);
    velm_native_ui_publish_increment.install(guarded<publish_increment>);
    velm_native_ui_frame_increment.install(guarded<frame_increment>);
    velm_native_ui_scale_float.install(guarded<scale_float>);
    velm_native_ui_scale_double.install(guarded<scale_double>);
    velm_native_ui_lagged_double.install(guarded<lagged_double>);
    ::velm_native_hud_gauge_edge.install(guarded<velm_native_hud_gauge_edge>);
}

}  // namespace velm::native_session
