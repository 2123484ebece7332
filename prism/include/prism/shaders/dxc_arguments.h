// The arguments the renderer passes to the DirectX shader compiler for a target profile and a
// shader format; empty for a format it cannot compile to.
#pragma once

#include <string>
#include <vector>

#include "rhi/render_types.h"

namespace Prism {

std::vector<std::wstring> dxcArguments(rhi::RenderShaderFormat format, const std::string& targetProfile);

}  // namespace Prism
