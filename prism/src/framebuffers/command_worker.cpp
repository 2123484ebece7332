#include "prism/framebuffers/command_worker.h"

#include <utility>

namespace Prism {

CommandWorker::CommandWorker(rhi::RenderDevice* device, std::string name, rhi::RenderCommandListType queueType)
    : device(device), name(std::move(name)) {
    commandQueue = device->createCommandQueue(queueType);
    commandList = commandQueue->createCommandList();
    commandFence = device->createCommandFence();
}

CommandWorker::~CommandWorker() {
    commandFence.reset();
    commandList.reset();
    commandQueue.reset();
}

void CommandWorker::execute() {
    const rhi::RenderCommandList* lists[] = {commandList.get()};
    commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, commandFence.get());
}

void CommandWorker::wait() { commandQueue->waitForCommandFence(commandFence.get()); }

CommandWorkerScope::CommandWorkerScope(CommandWorker* worker) : worker_(worker) { worker_->commandList->begin(); }

CommandWorkerScope::~CommandWorkerScope() {
    worker_->commandList->end();
    worker_->execute();
    worker_->wait();
}

}  // namespace Prism
