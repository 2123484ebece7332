#include "test_support/guest_functions.h"

#include "runtime/sections.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace test_support {

namespace {

constexpr std::size_t kPoolSize = 1024;

struct Pool {
    std::mutex mutex;
    std::array<GuestBody, kPoolSize> bodies;
    std::size_t used = 0;
};

Pool& pool() {
    static auto* instance = new Pool;
    return *instance;
}

template <std::size_t I>
void trampoline(std::uint8_t* rdram, guest_context* ctx) {
    pool().bodies[I](rdram, ctx);
}

template <std::size_t... I>
constexpr std::array<guest_func, kPoolSize> make_trampolines(std::index_sequence<I...>) {
    return {&trampoline<I>...};
}

constexpr auto kTrampolines = make_trampolines(std::make_index_sequence<kPoolSize>{});

// The pool serves one test at a time. The bodies a test made capture its fixture, so they go when
// the test ends (after its fixture), and so does every guest address that reached them: a later
// test must neither run a stale stand-in nor find a slot reused under an old address.
void release_guest_functions() {
    auto& p = pool();
    std::lock_guard lock(p.mutex);
    runtime::g_function_map.clear();
    for (std::size_t i = 0; i < p.used; ++i) {
        p.bodies[i] = nullptr;
    }
    p.used = 0;
}

class ReleaseAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { release_guest_functions(); }
};

// Any program that makes guest functions links this file, so the release is never forgotten.
[[maybe_unused]] const bool kReleaseRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseAfterEachTest);
    return true;
}();

}  // namespace

guest_func make_guest_function(GuestBody body) {
    auto& p = pool();
    std::lock_guard lock(p.mutex);
    if (p.used == kPoolSize) {
        throw std::length_error("test guest function pool exhausted");
    }
    p.bodies[p.used] = std::move(body);
    return kTrampolines[p.used++];
}

void add_guest_function(std::uint32_t address, GuestBody body) {
    runtime::add_function_at(address, make_guest_function(std::move(body)));
}

void CallRecorder::pause(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void CallRecorder::record(std::uint32_t address, const guest_context* ctx) {
    std::lock_guard lock(mutex_);
    if (paused_) {
        return;
    }
    calls_.push_back({address,
                      {static_cast<std::uint32_t>(ctx->r[reg::a0]), static_cast<std::uint32_t>(ctx->r[reg::a1]),
                       static_cast<std::uint32_t>(ctx->r[reg::a2]), static_cast<std::uint32_t>(ctx->r[reg::a3])}});
}

guest_func CallRecorder::recording(std::uint32_t address, GuestBody then) {
    return make_guest_function([this, address, then = std::move(then)](std::uint8_t* rdram, guest_context* ctx) {
        record(address, ctx);
        if (then) {
            then(rdram, ctx);
        }
    });
}

std::vector<RecordedCall> CallRecorder::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void EventLog::add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<std::string> EventLog::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace test_support
