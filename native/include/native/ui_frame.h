#pragma once
// The native UI frame: one native frame's view of a menu or 2D screen between two game ticks. It
// knows how far into the tick the frame lies (the fraction f), logs every word the scene's
// evaluation writes into live guest RAM so the frame's close writes it back, rebuilds the matrices
// of the objects whose pose it moved, and makes the game's menu drawing draw every native frame of
// one tick with the data the tick's first native frame drew with. Game thread only.

#include "native/ui_source.h"

#include "game/section02/heading_items.h"
#include "runtime/guest_context.h"
#include "runtime/guest_ram_image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velm::native_session {

struct NativeUiUndoEntry {
    std::uint32_t address;
    std::uint32_t previous;
};

// An object the frame moved: what identifies it still, and what its pose was before.
struct NativeUiObjectPose {
    std::uint32_t object;
    std::uint32_t state;       // +0x94
    std::uint32_t first_part;  // +0x74
    std::array<std::uint32_t, 16> matrix;
    std::array<std::uint32_t, 3> position;  // +0x9C..+0xA4
    std::uint8_t matrix_valid;              // +0x6A
};

struct NativeUiPublishedIncrement {
    std::uint32_t key;
    std::uint32_t new_bits;
    float out;
};

// The data one drawing function changes as it draws, and the copies of it each draw of the
// tick's first native frame began with.
struct NativeUiDrawState {
    std::uint32_t function = 0;
    std::uint32_t data = 0;
    std::uint32_t length = 0;  // 1: the byte at data
    std::int64_t begin_count = 0;
    bool restore_after_draw = false;
    bool drawing = false;
    std::vector<std::uint8_t> saved;
    std::vector<std::vector<std::uint8_t>> per_tick;
    std::size_t next_copy = 0;
};

inline constexpr std::size_t kUiDrawStates = 13;

// What the stage map's drawing hooks keep between a bracket's begin and end, and the view and
// walker at the frame's fraction.
struct NativeUiStageMap {
    bool bitmap_open = false;
    std::uint32_t bitmap_head = 0;
    std::int32_t remainder_x = 0;
    std::int32_t remainder_y = 0;
    bool draw_open = false;
    std::uint32_t draw_head = 0;
    float view_x = 0.0f;
    float view_y = 0.0f;
    float walker_x = 0.0f;
    float walker_y = 0.0f;
};

struct NativeUiFrame {
    bool in_frame = false;
    bool in_equations = false;
    bool new_source_tick = false;
    bool stage_map_values_valid = false;
    std::int64_t last_count = -1;
    double fraction = 0.0;
    std::vector<NativeUiUndoEntry> undo;
    std::vector<NativeUiObjectPose> poses;
    std::vector<NativeUiPublishedIncrement> published;
    std::array<NativeUiDrawState, kUiDrawStates> draw_states;
    NativeUiStageMap stage_map;
    // The copy of guest RAM the scene's maths runs on, made at the first activation.
    std::unique_ptr<runtime::GuestRamImage> image;
};

const NativeUiFrame& native_ui_frame();
// The stage map's part, which its recipe and drawing hooks fill; valid marks it filled this frame.
NativeUiStageMap& native_ui_stage_map_state();
void native_ui_stage_map_mark_valid();

// The frame's part of the UI program's activation and reset (runtime/native_hooks/native_programs.h):
// the reset throws "UI reset during frame" while a frame is open.
void native_ui_frame_activate();
void native_ui_frame_reset();

// Opens the frame of a native frame at `time` when the UI program covers the scene (else the frame
// stays closed); the end puts live guest RAM back as it was and does nothing for a closed frame.
// The slots of the same names (runtime/native_hooks/native_programs.h) are these.
void native_ui_frame_begin(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank);
void native_ui_frame_end(std::uint8_t* rdram, guest_context* ctx);

// The begin (end 0) and end (1) of one of the game's drawing functions, named by its address;
// throws "Nested UI drawing" and "Unbalanced UI drawing". The slot of the same name is this.
void velm_native_ui_draw_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function, std::uint32_t end);

// Every write of the frame into live guest RAM, logged with the word's value before it.
void native_ui_write_word(std::uint8_t* rdram, std::uint32_t address, std::uint32_t value);
// Keeps the object's pose so the frame's close (or a failure) puts it back; once per object.
void native_ui_capture_object(std::uint8_t* rdram, std::uint32_t object);
void native_ui_restore_objects(std::uint8_t* rdram);

// The game's menu maths running on the evaluation image under the frame: the value hooks answer
// for the fraction while it lasts, and the published increments belong to it alone.
class NativeUiEquations {
public:
    NativeUiEquations();
    ~NativeUiEquations();
    NativeUiEquations(const NativeUiEquations&) = delete;
    NativeUiEquations& operator=(const NativeUiEquations&) = delete;
};

// The heading items' records, whose fall speed the game caps at 30.
inline constexpr std::uint32_t kUiItemRecords = game::section02::velm_menu_item::kTable;
inline constexpr std::uint32_t kUiItemRecordSize = game::section02::velm_menu_item::kSize;

// Installs native_ui_frame_begin/end, velm_native_ui_draw_boundary, the value hooks and the HUD
// gauge's edge (native/ui_hud_gauge.h).
void install_ui_frame_hooks();

}  // namespace velm::native_session
