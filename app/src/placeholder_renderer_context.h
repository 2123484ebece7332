#pragma once
// The renderer context until the renderer exists: it takes every task and presents nothing, and
// passes a game reset on to input and audio as the real one will.

#include "osemu/renderer_context.h"

#include <memory>

namespace app {

std::unique_ptr<osemu::renderer::RendererContext> create_placeholder_renderer_context(
    std::uint8_t* rdram, osemu::renderer::WindowHandle window, bool developer_mode);

}  // namespace app
