// The Direct3D 12 back end's entry. Null where there is no Direct3D 12 (every system but Windows)
// or no DXGI factory can be made, so the renderer's automatic choice falls to Vulkan there.
#pragma once

#include <memory>

#include "rhi/render_interface.h"

namespace rhi {

std::unique_ptr<RenderInterface> createD3D12Interface();

}  // namespace rhi
