// The game's framebuffer copy at a mode switch reads and writes both framebuffers in guest RAM:
// around it the renderer is held still, its framebuffers read back into guest RAM first, so that the
// Gfx Thread neither renders over the copy nor leaves the game copying a stale picture.
#include "native/presentation_services.h"

#include "runtime/fatal.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/native_programs.h"

namespace velm::native_session {

namespace {

thread_local bool t_holds_renderer = false;

void framebuffer_copy_begin() {
    if (t_holds_renderer) {
        native_fatal_error("Framebuffer copy: the renderer lock is already held by this thread");
    }
    native_presentation_services().lock_renderer();
    t_holds_renderer = true;
    render_context_read_back_framebuffers_locked();
}

void framebuffer_copy_end() {
    if (t_holds_renderer) {
        t_holds_renderer = false;
        native_presentation_services().unlock_renderer();
    }
}

}  // namespace

void install_framebuffer_copy_hooks() {
    velm_native_framebuffer_copy_begin.install(framebuffer_copy_begin);
    velm_native_framebuffer_copy_end.install(framebuffer_copy_end);
}

}  // namespace velm::native_session
