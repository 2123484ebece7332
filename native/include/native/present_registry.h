#pragma once
// The present requests of natively built banks: registered at the frame publication, taken when the
// game's scheduler retires the task, and freed once the game received the task's reply and the Gfx
// Thread presented the framebuffer, in either order; each completion reaches the native scheduler,
// which frees the bank slot when both are in.

#include "native/native_scheduler.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace velm::native_session {

struct NativePresentRequest {
    NativeFrameClaim claim;
    std::uint32_t task = 0;
    std::uint32_t framebuffer = 0;
    std::uint32_t reply = 0;
    bool present_taken = false;
    bool guest_completed = false;
    bool host_completed = false;
    bool guest_released = false;

    bool held() const { return claim.scheduler != nullptr; }
};

class NativePresentRegistry {
public:
    void register_request(const NativeFrameClaim& claim, std::uint32_t task, std::uint32_t framebuffer,
                          std::uint32_t reply);
    // The held request of this task whose present is not taken yet; marks it taken.
    std::optional<NativePresentRequest> take_request(std::uint32_t task);
    void guest_complete(std::uint32_t reply);
    // The Gfx Thread presented the bank's framebuffer; `serial` names the ticket the present carried.
    void host_complete(std::uint32_t bank, std::uint64_t serial);
    bool has_task(std::uint32_t task);
    bool pending_reply(std::uint32_t reply);
    bool any_held();
    void clear();

private:
    void retire_locked(NativePresentRequest& request);

    std::mutex mutex_;
    NativePresentRequest requests_[2];
};

NativePresentRegistry& native_present_registry();

}  // namespace velm::native_session
