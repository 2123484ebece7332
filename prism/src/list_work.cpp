#include "prism/list_work.h"

namespace Prism {

const char* workKindName(WorkKind kind) {
    switch (kind) {
        case WorkKind::Vertices:
            return "vertex";
        case WorkKind::Triangles:
            return "triangle";
        case WorkKind::Rectangles:
            return "rectangle";
        case WorkKind::TextureLoads:
            return "texture load";
        case WorkKind::ColorImages:
            return "colour image";
        case WorkKind::FramebufferPairs:
            return "framebuffer pair";
        case WorkKind::FullSyncs:
            return "full sync";
    }
    return "work";
}

}  // namespace Prism
