#include "prism/shaders/dxc_arguments.h"

namespace Prism {

std::vector<std::wstring> dxcArguments(rhi::RenderShaderFormat format, const std::string& targetProfile) {
    std::vector<std::wstring> arguments = {L"-Qstrip_debug"};
    if (format == rhi::RenderShaderFormat::DXIL) {
        arguments.push_back(L"-Qstrip_reflect");
    } else if (format == rhi::RenderShaderFormat::SPIRV) {
        arguments.push_back(L"-spirv");
        arguments.push_back(L"-fvk-use-dx-layout");
        if (targetProfile.find("vs") != std::string::npos) {
            arguments.push_back(L"-fvk-invert-y");
        } else if (targetProfile.find("lib") != std::string::npos) {
            arguments.push_back(L"-fspv-target-env=vulkan1.1spirv1.4");
            arguments.push_back(L"-fspv-extension=SPV_KHR_ray_tracing");
        }
    } else {
        return {};
    }
    return arguments;
}

}  // namespace Prism
