// The preview's one state record and the services it reaches the rest of the program through.
#include "native/preview/preview_state.h"
#include "native/native_session.h"

#include "osemu/message_queue.h"
#include "runtime/fatal.h"
#include "runtime/overlays.h"

namespace velm::native_preview {

namespace preview_state_file {
bool section_is_loaded(std::uint32_t section_rom) { return native_overlay_section_is_loaded(section_rom) != 0; }
}  // namespace preview_state_file

GameplayPreviewState& preview_state() {
    static GameplayPreviewState state;
    return state;
}

PreviewServices default_preview_services() {
    return {native_session::native_session_preview_running, preview_state_file::section_is_loaded,
            native_overlay_section_generation, osemu::service_posted_messages, native_log_notice};
}

PreviewServices& preview_services() {
    static PreviewServices services = default_preview_services();
    return services;
}

}  // namespace velm::native_preview
