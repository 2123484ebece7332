#include "native/ui_source.h"
#include "native/ui_frame.h"

#include "native/hook_boundary.h"
#include "process_slot_scene.h"
#include "scene_words.h"

#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/overlays.h"

namespace velm::native_session {

namespace {

struct UiSourceState {
    NativeUiSource source;
    NativeUiSourceRecording recording;
};

UiSourceState& state() {
    static UiSourceState s;
    return s;
}

struct MenuScreen {
    scene::EntryPair entries;
    NativeUiKind kind;
};
constexpr MenuScreen kMenuScreens[] = {
    {scene::kContinueScreen, kUiContinue}, {scene::kFileScreen, kUiFile}, {scene::kTitleScreen, kUiTitle},
    {scene::kEndingScreen, kUiEnding},     {scene::kBootScreen, kUiBoot}, {scene::kStageMapScreen, kUiStageMap},
};

void ui_activate(std::uint8_t* rdram, std::int64_t time, std::uint32_t divider) {
    UiSourceState& s = state();
    native_ui_frame_activate();
    const NativeUiSourceRecording recording = s.recording;
    s.source = {};
    s.source.kind = native_ui_scene_kind(rdram);
    s.source.rdram = rdram;
    s.source.source_time = time;
    s.source.divider = divider;
    if (recording.rdram == rdram && recording.kind == s.source.kind && !recording.open) {
        s.source.screen_mask = recording.mask;
    }
}

void ui_reset() {
    native_ui_frame_reset();
    state() = {};
}

void mark_screen(std::uint8_t* rdram, std::uint32_t bit) {
    NativeUiSourceRecording& recording = state().recording;
    if (recording.open && recording.rdram == rdram) {
        recording.mask |= bit;
    }
}

}  // namespace

NativeUiKind native_ui_scene_kind(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const auto runs = [&](const scene::EntryPair& pair) { return scene::scene_runs(mem, pair); };
    if (scene::section_loaded(scene::kWorldSection) && runs(scene::kWorldModule)) {
        return kUiWorld;
    }
    if (scene::section_loaded(scene::kTextPageSection) && runs(scene::kAuxiliaryCamera)) {
        return kUiTextPage;
    }
    if (scene::section_loaded(scene::kWorldSection) && runs(scene::kWorldCamera)) {
        return kUiWorldCamera;
    }
    if (scene::section_loaded(scene::kMenuSection)) {
        for (const MenuScreen& screen : kMenuScreens) {
            if (runs(screen.entries)) {
                return screen.kind;
            }
        }
    }
    return kUiNone;
}

const NativeUiSource& native_ui_source() { return state().source; }
const NativeUiSourceRecording& native_ui_source_recording() { return state().recording; }

void native_ui_source_recording_open(std::uint8_t* rdram) {
    state().recording = {rdram, native_ui_scene_kind(rdram), 0, true};
}

void native_ui_source_recording_close() { state().recording.open = false; }

void native_ui_source_publish(std::uint8_t* rdram, std::int64_t now) {
    UiSourceState& s = state();
    if (s.source.rdram != rdram) {
        return;
    }
    ++s.source.source_count;
    s.source.source_time = now;
    const bool recorded_here = s.recording.rdram == rdram && s.recording.kind == s.source.kind;
    s.source.screen_mask = recorded_here ? s.recording.mask : 0;
}

void install_ui_source_hooks() {
    native_ui_activate.install(guarded<ui_activate>);
    native_ui_reset.install(guarded<ui_reset>);
    velm_native_ui_mark_screen.install(guarded<mark_screen>);
}

}  // namespace velm::native_session
