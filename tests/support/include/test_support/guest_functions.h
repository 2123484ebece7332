#pragma once
// Test functions standing in for translated code that is not built yet: host lambdas turned into
// plain guest functions, registered at guest addresses, and a recorder of the calls they receive.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

using GuestBody = std::function<void(std::uint8_t* rdram, guest_context* ctx)>;

// Turns `body` into a plain guest function (from a fixed pool, until the running test ends). When a
// test ends, its bodies are destroyed and the function map is cleared, so the next test starts with
// the whole pool and no function of the test before.
guest_func make_guest_function(GuestBody body);

// Makes `body` reachable through get_function at `address` until the next reset of the sections
// or the end of the test.
void add_guest_function(std::uint32_t address, GuestBody body);

struct RecordedCall {
    std::uint32_t address;
    std::array<std::uint32_t, 4> args;  // a0..a3 at the moment of the call

    bool operator==(const RecordedCall&) const = default;
};

class CallRecorder {
public:
    void record(std::uint32_t address, const guest_context* ctx);
    // A guest function that records its calls under `address` and then runs `then`, if given.
    guest_func recording(std::uint32_t address, GuestBody then = {});
    std::vector<RecordedCall> calls() const;
    // While paused, calls are not recorded: a check that runs game code again on a state it then
    // rolls back keeps its runs out of the calls the test asserts.
    void pause(bool paused);

private:
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
    bool paused_ = false;
};

// An ordered log of events, for tests that check which guest thread ran when.
class EventLog {
public:
    void add(std::string event);
    std::vector<std::string> events() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace test_support
