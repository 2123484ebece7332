#include "prism/draw_call.h"

namespace Prism {

std::string_view drawAttributeName(std::uint32_t bit) {
    switch (bit) {
        case kAttributeZero:
            return "Zero";
        case kAttributeUID:
            return "UID";
        case kAttributeTris:
            return "Tris";
        case kAttributeScissor:
            return "Scissor";
        case kAttributeCombine:
            return "Combine";
        case kAttributeTexture:
            return "Texture";
        case kAttributeOtherMode:
            return "OtherMode";
        case kAttributeGeometryMode:
            return "GeometryMode";
        case kAttributePrimColor:
            return "PrimColor";
        case kAttributeEnvColor:
            return "EnvColor";
        case kAttributeFogColor:
            return "FogColor";
        case kAttributeFillColor:
            return "FillColor";
        case kAttributeBlendColor:
            return "BlendColor";
        case kAttributeLights:
            return "Lights";
        case kAttributeExtended:
            return "Extended";
        default:
            return "Unknown";
    }
}

}  // namespace Prism
