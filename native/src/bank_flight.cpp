#include "native/bank_flight.h"

#include "game/section00/addresses.h"

#include <deque>
#include <mutex>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

struct BankFlight {
    std::mutex mutex;
    bool in_flight[2] = {false, false};
};

BankFlight& bank_flight() {
    static BankFlight flight;
    return flight;
}

// Main-loop thread only, but the hard reset empties it from the Game Start Thread under the bank mutex.
std::deque<std::uint32_t>& deferred() {
    static std::deque<std::uint32_t> messages;
    return messages;
}

std::optional<std::uint32_t> bank_index(std::uint32_t bank) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (bank == s0::frame_bank(i)) {
            return i;
        }
    }
    return std::nullopt;
}

void set_in_flight(std::uint32_t bank, bool value) {
    if (const std::optional<std::uint32_t> index = bank_index(bank)) {
        std::lock_guard lock(bank_flight().mutex);
        bank_flight().in_flight[*index] = value;
    }
}

}  // namespace

void native_frame_bank_mark_in_flight(std::uint32_t bank) { set_in_flight(bank, true); }
void native_frame_bank_release(std::uint32_t bank) { set_in_flight(bank, false); }

bool native_frame_banks_idle() {
    std::lock_guard lock(bank_flight().mutex);
    return !bank_flight().in_flight[0] && !bank_flight().in_flight[1];
}

void native_frame_banks_clear() {
    std::lock_guard lock(bank_flight().mutex);
    bank_flight().in_flight[0] = false;
    bank_flight().in_flight[1] = false;
    deferred().clear();
}

void native_deferred_message_push(std::uint32_t message) { deferred().push_back(message); }

std::optional<std::uint32_t> native_deferred_message_pop() {
    if (deferred().empty()) {
        return std::nullopt;
    }
    const std::uint32_t message = deferred().front();
    deferred().pop_front();
    return message;
}

bool native_deferred_messages_empty() { return deferred().empty(); }

void native_deferred_messages_clear() { deferred().clear(); }

}  // namespace velm::native_session
