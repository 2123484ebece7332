#pragma once
// The shell's renderer context: the renderer application on the render interface, driven by the
// Gfx Thread with the game's graphics tasks, raw RDP lists, VI screen updates and the PC
// settings' display values.

#include "osemu/renderer_context.h"
#include "prism/application/application.h"

#include <cstdint>
#include <memory>

namespace app {

// What the renderer context hands the renderer application at construction, apart from what
// it owns (the render interfaces to try and the microcodes the renderer knows); tests give their
// own.
std::unique_ptr<osemu::renderer::RendererContext> create_live_context(std::uint8_t* rdram,
                                                                      osemu::renderer::WindowHandle window,
                                                                      bool developer_mode,
                                                                      Prism::ApplicationBackends backends = {});

// Reads the images the current context's readback tracker holds back into guest RAM, for the native
// systems before they read them: under the renderer mutex, or by a caller that already holds it.
void live_context_flush_readbacks();
void live_context_flush_readbacks_locked();
// Lets the native session's finish and the game's framebuffer copy read the renderer's framebuffers
// back into guest RAM (the second while it holds the renderer mutex).
void install_renderer_context_hooks();

}  // namespace app
