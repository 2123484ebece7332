#include "platform/fatal_signals.h"

#include <algorithm>
#include <cstring>

namespace platform {

void SignalText::append(std::string_view text) {
    const std::size_t count = std::min(text.size(), kCapacity - size_);
    std::memcpy(buffer_ + size_, text.data(), count);
    size_ += count;
}

void SignalText::append_hex(std::uint64_t value) {
    char digits[18] = {'0', 'x'};
    int count = 16;
    while (count > 8 && ((value >> ((count - 1) * 4)) & 0xF) == 0) {
        --count;
    }
    for (int i = 0; i < count; ++i) {
        digits[2 + i] = "0123456789abcdef"[(value >> ((count - 1 - i) * 4)) & 0xF];
    }
    append({digits, static_cast<std::size_t>(2 + count)});
}

void SignalText::append_decimal(std::uint64_t value) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    append({digits + sizeof digits - count, count});
}

}  // namespace platform
