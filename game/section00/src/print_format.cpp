// The formatted-print driver and its conversion dispatch and integer conversion. The driver sends
// literal runs in one call of the output routine each and padding in pieces of at most 32; the
// output routine's 0 result is the only stop.
#include "game/section00/division.h"
#include "game/section00/printf.h"
#include "game/section00/strings.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/sections.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr std::uint32_t kPaddingPiece = 32;
// The driver's prefix buffer; a field's text is built right after its prefix. The longest text is
// a float of up to 19 digits with its point and exponent, or the 22 octal digits of a 64-bit value.
constexpr std::uint32_t kPrefixBufferSize = 0x50;
constexpr std::int32_t kWidthDigitLimit = 999;
constexpr std::uint32_t kIntegerDigitBuffer = 24;

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The value pointer the driver keeps in its frame; values are read aligned to their size.
class PrintValues {
public:
    PrintValues(GuestMemory mem, std::uint32_t pointer_address) : mem_(mem), pointer_(pointer_address) {}

    std::uint32_t next_word() const {
        const std::uint32_t p = (mem_.u32(pointer_) + 3u) & ~3u;
        mem_.set_u32(pointer_, p + 4);
        return mem_.u32(p);
    }
    std::uint64_t next_doubleword() const {
        const std::uint32_t p = (mem_.u32(pointer_) + 7u) & ~7u;
        mem_.set_u32(pointer_, p + 8);
        return mem_.u64(p);
    }

private:
    GuestMemory mem_;
    std::uint32_t pointer_;
};

class PrintOutput {
public:
    PrintOutput(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function, std::uint32_t state,
                const velm_print_field& field)
        : rdram_(rdram), ctx_(ctx), function_(function), state_(state), field_(field) {}

    // False once the output routine has refused; what it took is counted.
    bool send(std::uint32_t text, std::int32_t length) {
        if (length <= 0) {
            return true;
        }
        state_ = GuestCall{rdram_, ctx_}.arg(state_).arg(text).arg(length).call_at(function_).v0();
        if (state_ == 0) {
            return false;
        }
        field_.count = field_.count + length;
        return true;
    }
    bool send_repeated(std::uint32_t run, std::int32_t length) {
        while (length > 0) {
            const std::int32_t piece = std::min<std::int32_t>(length, kPaddingPiece);
            if (!send(run, piece)) {
                return false;
            }
            length -= piece;
        }
        return true;
    }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    std::uint32_t function_;
    std::uint32_t state_;
    const velm_print_field& field_;
};

// Decimal digits of a width or precision; digits past a value of 999 are skipped.
std::int32_t read_decimal(const GuestMemory& mem, std::uint32_t& p) {
    std::int32_t value = 0;
    while (is_digit(mem.u8(p))) {
        if (value < kWidthDigitLimit) {
            value = value * 10 + (mem.u8(p) - '0');
        }
        ++p;
    }
    return value;
}

bool send_field(PrintOutput& out, const velm_print_field& field, std::uint32_t prefix_buffer) {
    const std::int32_t padding = field.width;
    const std::uint32_t text = field.text;
    const bool left = (field.flags & kPrintFlagLeft) != 0;
    return (left || out.send_repeated(kPrintSpaces, padding)) && out.send(prefix_buffer, field.prefix_len) &&
           out.send_repeated(kPrintZeros, field.lead_zeros) && out.send(text, field.run1_len) &&
           out.send_repeated(kPrintZeros, field.run1_zeros) &&
           out.send(text + static_cast<std::uint32_t>(field.run1_len), field.run2_len) &&
           out.send_repeated(kPrintZeros, field.run2_zeros) && (!left || out.send_repeated(kPrintSpaces, padding));
}

void set_sign_prefix(const GuestMemory& mem, const velm_print_field& field, std::uint32_t prefix_buffer,
                     bool negative) {
    const std::int32_t flags = field.flags;
    std::uint8_t sign = 0;
    if (negative) {
        sign = '-';
    } else if ((flags & kPrintFlagPlus) != 0) {
        sign = '+';
    } else if ((flags & kPrintFlagSpace) != 0) {
        sign = ' ';
    }
    if (sign != 0) {
        mem.set_u8(prefix_buffer + static_cast<std::uint32_t>(field.prefix_len), sign);
        field.prefix_len = field.prefix_len + 1;
    }
}

void add_prefix_char(const GuestMemory& mem, const velm_print_field& field, std::uint32_t prefix_buffer,
                     std::uint8_t c) {
    mem.set_u8(prefix_buffer + static_cast<std::uint32_t>(field.prefix_len), c);
    field.prefix_len = field.prefix_len + 1;
}

// An integer value by its qualifier: 'L' reads 64 bits, the others 32 sign-extended, 'h' 16.
std::int64_t read_signed_value(const PrintValues& values, std::uint8_t qualifier) {
    if (qualifier == 'L') {
        return static_cast<std::int64_t>(values.next_doubleword());
    }
    const auto word = static_cast<std::int32_t>(values.next_word());
    return qualifier == 'h' ? static_cast<std::int16_t>(word) : word;
}

}  // namespace

void velm_print_format(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t output_function = args.u32(0);
    const std::uint32_t output_state = args.u32(1);
    std::uint32_t p = args.u32(2);
    const std::uint32_t first_value = args.u32(3);

    const GuestStackFrame frame(ctx, velm_print_field::kSize + 4 + kPrefixBufferSize);
    const velm_print_field field{mem, frame.local(0)};
    const std::uint32_t value_pointer = frame.local(velm_print_field::kSize);
    const std::uint32_t prefix_buffer = frame.local(velm_print_field::kSize + 4);
    mem.set_u32(value_pointer, first_value);
    const PrintValues values{mem, value_pointer};
    PrintOutput out{rdram, ctx, output_function, output_state, field};
    field.count = 0;

    for (;;) {
        const std::uint32_t run = p;
        while (mem.u8(p) != 0 && mem.u8(p) != '%') {
            ++p;
        }
        if (!out.send(run, static_cast<std::int32_t>(p - run)) || mem.u8(p) == 0) {
            break;
        }
        ++p;

        field.flags = 0;
        for (std::uint8_t c = mem.u8(p); c != 0; c = mem.u8(++p)) {
            const std::uint32_t found = guest_strchr(mem, kPrintFlagChars, static_cast<std::int8_t>(c));
            if (found == 0) {
                break;
            }
            field.flags = field.flags | mem.s32(kPrintFlagBits + 4 * (found - kPrintFlagChars));
        }

        if (mem.u8(p) == '*') {
            std::int32_t width = static_cast<std::int32_t>(values.next_word());
            if (width < 0) {
                width = -width;
                field.flags = field.flags | kPrintFlagLeft;
            }
            field.width = width;
            ++p;
        } else {
            field.width = read_decimal(mem, p);
        }

        if (mem.u8(p) == '.') {
            ++p;
            if (mem.u8(p) == '*') {
                field.precision = static_cast<std::int32_t>(values.next_word());
                ++p;
            } else {
                field.precision = read_decimal(mem, p);
            }
        } else {
            field.precision = -1;
        }

        std::uint8_t qualifier = 0;
        const std::uint8_t q = mem.u8(p);
        if (q != 0 && guest_strchr(mem, kPrintQualifierChars, static_cast<std::int8_t>(q)) != 0) {
            qualifier = q;
            ++p;
            if (qualifier == 'l' && mem.u8(p) == 'l') {
                qualifier = 'L';
                ++p;
            }
        }
        field.qualifier = qualifier;

        // A format cut off inside a conversion ends the print: the terminator is not a conversion.
        const std::uint8_t conversion = mem.u8(p);
        if (conversion == 0) {
            break;
        }
        GuestCall{rdram, ctx}
            .arg(field.address())
            .arg(value_pointer)
            .arg(static_cast<std::uint32_t>(conversion))
            .arg(prefix_buffer)
            .call(velm_lib_8005FF50);
        field.width = field.width - (field.prefix_len + field.lead_zeros + field.run1_len + field.run1_zeros +
                                     field.run2_len + field.run2_zeros);
        if (!send_field(out, field, prefix_buffer)) {
            break;
        }
        ++p;
    }
    guest_return_s32(ctx, field.count);
}

// The conversion dispatch: prefix and value of one field, then the conversion of its kind.
void velm_lib_8005FF50(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_print_field field{mem, args.u32(0)};
    const PrintValues values{mem, args.u32(1)};
    const auto conversion = static_cast<std::uint8_t>(args.u32(2));
    const std::uint32_t prefix_buffer = args.u32(3);
    const std::uint8_t qualifier = field.qualifier;

    field.prefix_len = 0;
    field.lead_zeros = 0;
    field.run1_len = 0;
    field.run1_zeros = 0;
    field.run2_len = 0;
    field.run2_zeros = 0;
    const auto text_after_prefix = [&] { field.text = prefix_buffer + static_cast<std::uint32_t>(field.prefix_len); };

    switch (conversion) {
        case 'c':
            add_prefix_char(mem, field, prefix_buffer, static_cast<std::uint8_t>(values.next_word()));
            break;
        case 'd':
        case 'i': {
            const std::int64_t value = read_signed_value(values, qualifier);
            field.value = static_cast<std::uint64_t>(value);
            set_sign_prefix(mem, field, prefix_buffer, value < 0);
            text_after_prefix();
            GuestCall{rdram, ctx}
                .arg(field.address())
                .arg(static_cast<std::uint32_t>(conversion))
                .call(velm_print_integer);
            break;
        }
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            auto value = static_cast<std::uint64_t>(read_signed_value(values, qualifier));
            if (qualifier == 'h') {
                value &= 0xFFFF;
            } else if (qualifier == 0 || qualifier == 'l') {
                value &= 0xFFFFFFFF;
            }
            field.value = value;
            if ((field.flags & kPrintFlagAlternate) != 0) {
                add_prefix_char(mem, field, prefix_buffer, '0');
                if (conversion == 'x' || conversion == 'X') {
                    add_prefix_char(mem, field, prefix_buffer, conversion);
                }
            }
            text_after_prefix();
            GuestCall{rdram, ctx}
                .arg(field.address())
                .arg(static_cast<std::uint32_t>(conversion))
                .call(velm_print_integer);
            break;
        }
        case 'p':
            field.value =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(values.next_word())));
            text_after_prefix();
            GuestCall{rdram, ctx}.arg(field.address()).arg(static_cast<std::uint32_t>('x')).call(velm_print_integer);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            const std::uint64_t bits = values.next_doubleword();
            field.value = bits;
            set_sign_prefix(mem, field, prefix_buffer, (bits >> 63) != 0);
            text_after_prefix();
            GuestCall{rdram, ctx}
                .arg(field.address())
                .arg(static_cast<std::uint32_t>(conversion))
                .call(velm_print_float);
            break;
        }
        case 'n': {
            const std::uint32_t target = values.next_word();
            const std::int32_t count = field.count;
            if (qualifier == 'h') {
                mem.set_u16(target, static_cast<std::uint16_t>(count));
            } else if (qualifier == 'L') {
                mem.set_u64(target, static_cast<std::uint32_t>(count));
            } else {
                mem.set_s32(target, count);
            }
            break;
        }
        case 's': {
            const std::uint32_t string = values.next_word();
            field.text = string;
            auto length = static_cast<std::int32_t>(guest_strlen(mem, string));
            const std::int32_t precision = field.precision;
            if (precision >= 0 && length > precision) {
                length = precision;
            }
            field.run1_len = length;
            break;
        }
        default:  // '%' and every unknown conversion print themselves
            add_prefix_char(mem, field, prefix_buffer, conversion);
            break;
    }
}

void velm_print_integer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_print_field field{mem, args.u32(0)};
    const auto conversion = static_cast<std::uint8_t>(args.u32(1));
    std::uint32_t base = 10;
    if (conversion == 'o') {
        base = 8;
    } else if (conversion == 'x' || conversion == 'X') {
        base = 16;
    }
    const std::uint32_t digit_chars = conversion == 'X' ? kPrintUpperDigits : kPrintLowerDigits;

    std::uint64_t value = field.value;
    if ((conversion == 'd' || conversion == 'i') && static_cast<std::int64_t>(value) < 0) {
        value = 0 - value;
    }
    const std::int32_t precision = field.precision;
    std::uint8_t digits[kIntegerDigitBuffer];
    std::uint32_t first = kIntegerDigitBuffer;
    if (value != 0 || precision != 0) {
        const U64DivRem step = u64_divrem(value, base);
        digits[--first] = mem.u8(digit_chars + static_cast<std::uint32_t>(step.remainder));
        value = step.quotient;
        while (static_cast<std::int64_t>(value) > 0 && first > 0) {
            const LldivResult next = lldiv64(static_cast<std::int64_t>(value), base);
            digits[--first] = mem.u8(digit_chars + static_cast<std::uint32_t>(next.remainder));
            value = static_cast<std::uint64_t>(next.quotient);
        }
    }
    const auto length = static_cast<std::int32_t>(kIntegerDigitBuffer - first);
    const std::uint32_t text = field.text;
    for (std::int32_t i = 0; i < length; ++i) {
        mem.set_u8(text + static_cast<std::uint32_t>(i), digits[first + static_cast<std::uint32_t>(i)]);
    }
    field.run1_len = length;
    if (length < precision) {
        field.lead_zeros = precision - length;
    }
    if (precision < 0 && (field.flags & (kPrintFlagLeft | kPrintFlagZero)) == kPrintFlagZero) {
        const std::int32_t fill = field.width - (field.prefix_len + field.lead_zeros + field.run1_len);
        if (fill > 0) {
            field.lead_zeros = field.lead_zeros + fill;
        }
    }
}
