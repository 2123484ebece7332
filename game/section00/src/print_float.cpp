// The float conversions of the print engine: the double is scaled by powers of ten into a run of
// decimal digits, 8 at a time, rounded half up on those digits and laid out in fixed or exponent
// form as runs of text and zeros.
#include "game/section00/division.h"
#include "game/section00/printf.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <algorithm>
#include <bit>

using namespace game::section00;

namespace {

// A big-endian double as the unscale takes it apart: the halfword of its sign, exponent and top
// four fraction bits, then the rest of the fraction.
struct velm_double_parts : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint16_t> head{this, 0x0};
    GuestField<std::uint16_t> fraction_high{this, 0x2};
    GuestField<std::uint32_t> fraction_low{this, 0x4};
};

constexpr std::int32_t kUnscaleNan = 2;
constexpr std::int32_t kUnscaleInfinity = 1;
constexpr std::int32_t kUnscaleZero = 0;
constexpr std::int32_t kMaxDigitBudget = 19;
// '0' in front, then the 8-digit chunks of a budget of at most 19 digits.
constexpr std::uint32_t kDigitBufferSize = 1 + 24 + 7;
constexpr std::uint32_t kChunkDigits = 8;

bool is_general(std::uint8_t conversion) { return conversion == 'g' || conversion == 'G'; }

class TextWriter {
public:
    TextWriter(GuestMemory mem, std::uint32_t at) : mem_(mem), at_(at) {}
    void put(std::uint8_t c) { mem_.set_u8(at_ + length_++, c); }
    void copy(std::uint32_t from, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            put(mem_.u8(from + static_cast<std::uint32_t>(i)));
        }
    }
    std::int32_t length() const { return static_cast<std::int32_t>(length_); }

private:
    GuestMemory mem_;
    std::uint32_t at_;
    std::uint32_t length_ = 0;
};

// The exponent of the exponent form: a sign and at least two digits.
void put_exponent(TextWriter& text, std::int32_t exponent) {
    text.put(exponent < 0 ? '-' : '+');
    std::int32_t magnitude = exponent < 0 ? -exponent : exponent;
    char digits[4];
    int n = 0;
    do {
        const LdivResult step = ldiv32(magnitude, 10);
        digits[n++] = static_cast<char>('0' + step.remainder);
        magnitude = step.quotient;
    } while (magnitude > 0 && n < 4);
    if (n < 2) {
        digits[n++] = '0';
    }
    while (n > 0) {
        text.put(static_cast<std::uint8_t>(digits[--n]));
    }
}

}  // namespace

// Splits the double of the field record: 2 NaN, 1 infinity, 0 zero (subnormals included), -1
// finite, with the record's copy brought to the exponent of [1, 2) and the exponent of two out.
void velm_float_unscale(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t exponent_out = args.u32(0);
    const velm_print_field field{mem, args.u32(1)};
    const velm_double_parts value{mem, field.value.address()};
    const std::uint16_t first = value.head;
    const std::int32_t e = (first >> 4) & 0x7FF;
    if (e == 0x7FF) {
        mem.set_s16(exponent_out, 0);
        const bool fraction = (first & 0xF) != 0 || value.fraction_high != 0 || value.fraction_low != 0;
        guest_return_s32(ctx, fraction ? kUnscaleNan : kUnscaleInfinity);
        return;
    }
    if (e == 0) {
        mem.set_s16(exponent_out, 0);
        guest_return_s32(ctx, kUnscaleZero);
        return;
    }
    value.head = static_cast<std::uint16_t>((first & 0x800F) | (0x3FF << 4));
    mem.set_s16(exponent_out, static_cast<std::int16_t>(e - 1022));
    guest_return_s32(ctx, -1);
}

void velm_print_float(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_print_field field{mem, args.u32(0)};
    const auto conversion = static_cast<std::uint8_t>(args.u32(1));
    double d = std::bit_cast<double>(static_cast<std::uint64_t>(field.value));

    std::int32_t precision = field.precision;
    if (precision < 0) {
        precision = 6;
    } else if (precision == 0 && is_general(conversion)) {
        precision = 1;
    }
    field.precision = precision;

    const GuestStackFrame frame(ctx, 8 + kDigitBufferSize);
    const std::uint32_t exponent_slot = frame.local(0);
    const std::uint32_t buffer = frame.local(8);
    const std::int32_t kind =
        GuestCall{rdram, ctx}.arg(exponent_slot).arg(field.address()).call(velm_float_unscale).s_v0();
    if (kind > 0) {
        TextWriter text{mem, field.text};
        text.copy(kind == kUnscaleNan ? kPrintNanText : kPrintInfinityText, 3);
        field.run1_len = 3;
        return;
    }

    std::uint32_t p = buffer + 1;
    std::int32_t significant = 0;
    std::int32_t x = 0;
    if (kind != kUnscaleZero) {
        const std::int32_t exponent2 = mem.s16(exponent_slot);
        d = d < 0.0 ? -d : d;
        x = guest_quotient(exponent2 * 30103, 100000) - 4;
        if (x < 0) {
            const std::int32_t n = (3 - x) & ~3;
            x = -n;
            for (std::uint32_t i = 0; (n >> i) != 0; ++i) {
                if (((n >> i) & 1) != 0) {
                    d = d * mem.f64(kPrintPowersOfTen + 8 * i);
                }
            }
        } else if (x > 0) {
            x &= ~3;
            double divisor = mem.f64(kPrintOne);
            for (std::uint32_t i = 0; (x >> i) != 0; ++i) {
                if (((x >> i) & 1) != 0) {
                    divisor = divisor * mem.f64(kPrintPowersOfTen + 8 * i);
                }
            }
            d = d / divisor;
        }

        std::int32_t budget = precision + (conversion == 'f' ? x + 10 : 6);
        budget = std::min(budget, kMaxDigitBudget);
        mem.set_u8(buffer, '0');
        std::uint32_t q = buffer + 1;
        while (budget > 0 && d > 0.0) {
            std::int32_t k = guest_trunc_w(d);
            budget -= 8;
            if (budget > 0) {
                d = (d - static_cast<double>(k)) * mem.f64(kPrintChunkScale);
            }
            for (std::uint32_t j = kChunkDigits; j-- > 0;) {
                const LdivResult step = ldiv32(k, 10);
                mem.set_u8(q + j, static_cast<std::uint8_t>('0' + step.remainder));
                k = step.quotient;
            }
            q += kChunkDigits;
        }

        budget = static_cast<std::int32_t>(q - (buffer + 1));
        x += 7;
        while (budget > 0 && mem.u8(p) == '0') {
            ++p;
            --budget;
            --x;
        }

        significant = precision + (conversion == 'f' ? x + 1 : (conversion == 'e' || conversion == 'E') ? 1 : 0);
        significant = std::min(significant, budget);
        if (significant > 0) {
            const bool round_up = significant < budget && mem.u8(p + static_cast<std::uint32_t>(significant)) >= '5';
            const std::uint8_t cut = round_up ? '9' : '0';
            std::int32_t i = significant - 1;
            while (i >= 0 && mem.u8(p + static_cast<std::uint32_t>(i)) == cut) {
                --significant;
                --i;
            }
            if (round_up) {
                if (i < 0) {
                    // All nines: the carry goes into the zero in front of the digits.
                    --p;
                    i = 0;
                    ++significant;
                    ++x;
                }
                const std::uint32_t at = p + static_cast<std::uint32_t>(i);
                mem.set_u8(at, static_cast<std::uint8_t>(mem.u8(at) + 1));
            }
        }
    }
    GuestCall{rdram, ctx}
        .arg(field.address())
        .arg(static_cast<std::uint32_t>(conversion))
        .arg(p)
        .arg(static_cast<std::int32_t>(static_cast<std::int16_t>(significant)))
        .arg(static_cast<std::int32_t>(static_cast<std::int16_t>(x)))
        .call(velm_print_float_field);
}

void velm_print_float_field(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_print_field field{mem, args.u32(0)};
    auto conversion = static_cast<std::uint8_t>(args.u32(1));
    std::uint32_t p = args.u32(2);
    std::int32_t significant = static_cast<std::int16_t>(args.u32(3));
    std::int32_t x = static_cast<std::int16_t>(args.u32(4));
    std::int32_t precision = field.precision;
    const bool alternate = (field.flags & kPrintFlagAlternate) != 0;

    if (significant <= 0) {
        significant = 1;
        p = kPrintNoDigitText;
    }
    const auto digit = [&](std::int32_t i) { return p + static_cast<std::uint32_t>(i); };
    TextWriter run1{mem, field.text};
    if (conversion == 'f' || (is_general(conversion) && x >= -4 && x < precision)) {
        x += 1;
        if (is_general(conversion)) {
            if (!alternate) {
                precision = std::min(precision, significant);
            }
            precision = std::max(precision - x, 0);
        }
        if (x <= 0) {
            run1.put('0');
            if (precision > 0 || alternate) {
                run1.put('.');
            }
            x = std::max(x, -precision);
            field.run1_zeros = -x;
            precision += x;
            significant = std::min(significant, precision);
            TextWriter run2{mem, field.text + static_cast<std::uint32_t>(run1.length())};
            run2.copy(p, significant);
            field.run2_len = run2.length();
            field.run2_zeros = precision - significant;
        } else if (significant < x) {
            run1.copy(p, significant);
            field.run1_zeros = x - significant;
            TextWriter run2{mem, field.text + static_cast<std::uint32_t>(run1.length())};
            if (precision > 0 || alternate) {
                run2.put('.');
            }
            field.run2_len = run2.length();
            field.run2_zeros = precision;
        } else {
            run1.copy(p, x);
            if (precision > 0 || alternate) {
                run1.put('.');
            }
            const std::int32_t fraction = std::min(significant - x, precision);
            run1.copy(digit(x), fraction);
            field.run1_zeros = precision - fraction;
        }
    } else {
        if (is_general(conversion)) {
            precision = std::max(std::min(precision, significant) - 1, 0);
            conversion = conversion == 'g' ? 'e' : 'E';
        }
        run1.put(mem.u8(p));
        if (precision > 0 || alternate) {
            run1.put('.');
        }
        const std::int32_t fraction = std::min(significant - 1, precision);
        run1.copy(digit(1), fraction);
        field.run1_zeros = precision - fraction;
        TextWriter run2{mem, field.text + static_cast<std::uint32_t>(run1.length())};
        run2.put(conversion);
        put_exponent(run2, x);
        field.run2_len = run2.length();
    }
    field.run1_len = run1.length();
    if ((field.flags & (kPrintFlagLeft | kPrintFlagZero)) == kPrintFlagZero) {
        const std::int32_t fill =
            field.width - (field.prefix_len + field.run1_len + field.run1_zeros + field.run2_len + field.run2_zeros);
        if (fill > 0) {
            field.lead_zeros = fill;
        }
    }
}
