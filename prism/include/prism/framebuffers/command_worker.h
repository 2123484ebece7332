#pragma once
// A named GPU queue with one command list and one fence, and a scope that records into that list
// and, when it closes, submits it and waits until the GPU has finished.

#include <memory>
#include <string>

#include "rhi/render_interface.h"

namespace Prism {

class CommandWorker {
public:
    CommandWorker(rhi::RenderDevice* device, std::string name, rhi::RenderCommandListType queueType);
    ~CommandWorker();
    CommandWorker(const CommandWorker&) = delete;
    CommandWorker& operator=(const CommandWorker&) = delete;

    // Submits the one command list, signalling the fence.
    void execute();
    // Blocks until the last execute has finished.
    void wait();

    rhi::RenderDevice* device;
    std::string name;
    std::unique_ptr<rhi::RenderCommandQueue> commandQueue;
    std::unique_ptr<rhi::RenderCommandList> commandList;
    std::unique_ptr<rhi::RenderCommandFence> commandFence;
};

// Recording inside a scope is synchronous: when the scope closes, the GPU has finished the work.
// A worker has one scope open at a time.
class CommandWorkerScope {
public:
    explicit CommandWorkerScope(CommandWorker* worker);
    ~CommandWorkerScope();
    CommandWorkerScope(const CommandWorkerScope&) = delete;
    CommandWorkerScope& operator=(const CommandWorkerScope&) = delete;

    rhi::RenderCommandList* list() const { return worker_->commandList.get(); }

private:
    CommandWorker* worker_;
};

}  // namespace Prism
