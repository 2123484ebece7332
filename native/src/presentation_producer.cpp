#include "native/presentation_producer.h"

#include "native/native_scheduler.h"
#include "native/presentation_services.h"

#include "platform/thread_name.h"
#include "runtime/fatal.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace velm::native_session {

namespace {

struct NativePresentationProducer {
    std::mutex mutex;  // start and stop only
    std::jthread thread;
    bool started = false;
};

NativePresentationProducer& producer() {
    static NativePresentationProducer p;
    return p;
}

void producer_loop(std::stop_token stop, bool (*sender)()) {
    NativeScheduler& scheduler = native_scheduler();
    while (!stop.stop_requested()) {
        const std::uint64_t seen = scheduler.notify_count();
        const std::optional<std::int64_t> deadline = scheduler.producer_deadline();
        const std::int64_t now = native_steady_now();
        if (deadline && now >= *deadline) {
            native_scheduler_produce_wake(scheduler, now, sender);
            continue;
        }
        scheduler.wait_for_change(stop, seen, deadline, now);
    }
}

// Nothing catches on a host thread of ours: an escape ends the program with its message shown.
// Named, so that a fault report does not show the name of the thread that started it.
void producer_main(std::stop_token stop, bool (*sender)()) {
    platform::set_current_thread_name("Native Producer");
    try {
        producer_loop(stop, sender);
    } catch (const std::exception& e) {
        native_fatal_error(std::string("Native presentation producer: ") + e.what());
    }
}

}  // namespace

void native_presentation_producer_start_with(bool (*sender)()) {
    if (sender == nullptr) {
        throw std::invalid_argument("Missing native wake sender");
    }
    NativePresentationProducer& p = producer();
    std::lock_guard lock(p.mutex);
    if (p.started) {
        throw std::logic_error("Native producer started twice");
    }
    p.thread = std::jthread(producer_main, sender);
    p.started = true;
}

void native_presentation_producer_start() {
    native_presentation_producer_start_with(native_presentation_services().post_loop_wake);
}

void native_presentation_producer_stop() {
    NativePresentationProducer& p = producer();
    std::lock_guard lock(p.mutex);
    if (!p.started) {
        return;
    }
    p.thread.request_stop();
    p.thread.join();
    p.started = false;
}

std::uint64_t native_scheduler_wake_generation() { return native_scheduler().wake_generation(); }

}  // namespace velm::native_session
