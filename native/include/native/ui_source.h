#pragma once
// What the Source updates keep for the native UI frame: the time and count of the last completed
// Source update of the UI program's guest RAM, and the screens the game marked while that update
// ran. The UI frame places each of its frames inside the tick from them. Game thread only.

#include <cstdint>

namespace velm::native_session {

// The scene the UI frame covers (0: none), told by the running processes and the loaded overlays.
enum NativeUiKind : std::int32_t {
    kUiNone = 0,
    kUiWorld = 1,
    kUiContinue = 2,
    kUiFile = 3,
    kUiTitle = 4,
    kUiEnding = 5,
    kUiBoot = 6,
    kUiStageMap = 7,
    kUiTextPage = 8,
    kUiWorldCamera = 9,
};

NativeUiKind native_ui_scene_kind(std::uint8_t* rdram);

// The screens marked during one Source update, in the scene it began in.
struct NativeUiSourceRecording {
    std::uint8_t* rdram = nullptr;
    NativeUiKind kind = kUiNone;
    std::uint32_t mask = 0;
    bool open = false;
};

// The UI frame's source fields. The UI program's activation names its guest RAM and kind.
struct NativeUiSource {
    NativeUiKind kind = kUiNone;
    std::uint8_t* rdram = nullptr;
    std::int64_t source_time = 0;
    // Video fields per game tick.
    std::uint32_t divider = 3;
    std::int64_t source_count = 0;
    std::uint32_t screen_mask = 0;
};

const NativeUiSource& native_ui_source();
const NativeUiSourceRecording& native_ui_source_recording();

// The Source update's begin and end (group 0).
void native_ui_source_recording_open(std::uint8_t* rdram);
void native_ui_source_recording_close();
// A completed Source update at `now`: for the UI program's guest RAM it moves the source time and
// count on and takes the recorded screens when they were recorded in the UI program's scene.
void native_ui_source_publish(std::uint8_t* rdram, std::int64_t now);

// Installs native_ui_activate and native_ui_reset (their source part,
// runtime/native_hooks/native_programs.h) and velm_native_ui_mark_screen.
void install_ui_source_hooks();

}  // namespace velm::native_session
