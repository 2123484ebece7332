#include "native/present_registry.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/game_heap.h"

#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

constexpr std::uint32_t kFramebuffers[2] = {s0::default_layout::kFramebufferA, s0::default_layout::kFramebufferB};

bool is_framebuffer(std::uint32_t address) { return address == kFramebuffers[0] || address == kFramebuffers[1]; }

}  // namespace

void NativePresentRegistry::register_request(const NativeFrameClaim& claim, std::uint32_t task,
                                             std::uint32_t framebuffer, std::uint32_t reply) {
    if (claim.bank > 1 || claim.scheduler == nullptr || task != s0::frame_bank(claim.bank) ||
        reply != task + s0::velm_frame_bank::kDoneMessageOffset || !is_framebuffer(framebuffer) ||
        !claim.scheduler->bank_published(claim)) {
        throw std::logic_error("Unreviewed native frame publication");
    }
    std::lock_guard lock(mutex_);
    if (requests_[claim.bank].held()) {
        throw std::logic_error("Native present bank reused while held");
    }
    const NativePresentRequest& other = requests_[claim.bank ^ 1];
    if (other.held() && other.framebuffer == framebuffer) {
        throw std::logic_error("Native framebuffer still owned");
    }
    requests_[claim.bank] = {claim, task, framebuffer, reply};
}

std::optional<NativePresentRequest> NativePresentRegistry::take_request(std::uint32_t task) {
    std::lock_guard lock(mutex_);
    for (NativePresentRequest& request : requests_) {
        if (request.held() && request.task == task && !request.present_taken) {
            request.present_taken = true;
            const NativePresentRequest taken = request;
            retire_locked(request);
            return taken;
        }
    }
    return std::nullopt;
}

void NativePresentRegistry::guest_complete(std::uint32_t reply) {
    std::lock_guard lock(mutex_);
    for (NativePresentRequest& request : requests_) {
        if (request.held() && request.reply == reply && !request.guest_completed) {
            request.guest_completed = true;
            retire_locked(request);
            return;
        }
    }
}

void NativePresentRegistry::host_complete(std::uint32_t bank, std::uint64_t serial) {
    if (bank > 1) {
        return;
    }
    std::lock_guard lock(mutex_);
    NativePresentRequest& request = requests_[bank];
    if (!request.held() || request.claim.ticket.serial != serial || !request.present_taken || request.host_completed) {
        return;
    }
    if (!request.claim.scheduler->complete_bank(request.claim, NativeCompletion::Host)) {
        throw std::logic_error("Native host completion lost ownership");
    }
    request.host_completed = true;
    retire_locked(request);
}

void NativePresentRegistry::retire_locked(NativePresentRequest& request) {
    if (request.present_taken && request.guest_completed && !request.guest_released) {
        if (!request.claim.scheduler->complete_bank(request.claim, NativeCompletion::Guest)) {
            throw std::logic_error("Native guest completion lost ownership");
        }
        request.guest_released = true;
    }
    if (request.guest_released && request.host_completed) {
        request = {};
    }
}

bool NativePresentRegistry::has_task(std::uint32_t task) {
    std::lock_guard lock(mutex_);
    for (const NativePresentRequest& request : requests_) {
        if (request.held() && request.task == task) {
            return true;
        }
    }
    return false;
}

bool NativePresentRegistry::pending_reply(std::uint32_t reply) {
    std::lock_guard lock(mutex_);
    for (const NativePresentRequest& request : requests_) {
        if (request.held() && request.reply == reply && !request.guest_completed) {
            return true;
        }
    }
    return false;
}

bool NativePresentRegistry::any_held() {
    std::lock_guard lock(mutex_);
    return requests_[0].held() || requests_[1].held();
}

void NativePresentRegistry::clear() {
    std::lock_guard lock(mutex_);
    requests_[0] = {};
    requests_[1] = {};
}

NativePresentRegistry& native_present_registry() {
    static NativePresentRegistry registry;
    return registry;
}

}  // namespace velm::native_session
