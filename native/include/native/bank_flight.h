#pragma once
// The frame banks whose graphics task the game submitted and its scheduler has not retired yet, on
// both roads, under the bank mutex; and the messages a resource barrier kept back for the game loop.

#include <cstdint>
#include <optional>

namespace velm::native_session {

// `bank` is a guest address; anything but bank 0 or 1 is ignored.
void native_frame_bank_mark_in_flight(std::uint32_t bank);
void native_frame_bank_release(std::uint32_t bank);
bool native_frame_banks_idle();
void native_frame_banks_clear();

void native_deferred_message_push(std::uint32_t message);
std::optional<std::uint32_t> native_deferred_message_pop();
bool native_deferred_messages_empty();
void native_deferred_messages_clear();

}  // namespace velm::native_session
