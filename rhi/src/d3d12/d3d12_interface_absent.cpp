#include "rhi/d3d12/d3d12_interface.h"

namespace rhi {

std::unique_ptr<RenderInterface> createD3D12Interface() { return nullptr; }

}  // namespace rhi
