// The embedding program's interface hooks: plain process-wide values, set before the renderer's
// set-up and at its shutdown, never while frames run.

#include "prism/application/application_window.h"

namespace Prism {

namespace {
ExternalUIInitCallback initCallback = nullptr;
ExternalUIDrawCallback drawCallback = nullptr;
ExternalUIShutdownCallback shutdownCallback = nullptr;
}  // namespace

void setExternalUICallbacks(ExternalUIInitCallback init, ExternalUIDrawCallback draw,
                            ExternalUIShutdownCallback shutdown) {
    initCallback = init;
    drawCallback = draw;
    shutdownCallback = shutdown;
}

ExternalUIInitCallback getExternalUIInitCallback() { return initCallback; }
ExternalUIDrawCallback getExternalUIDrawCallback() { return drawCallback; }
ExternalUIShutdownCallback getExternalUIShutdownCallback() { return shutdownCallback; }

}  // namespace Prism
