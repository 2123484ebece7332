// The formatted-print engine through buffer printing, with the game's texts and tables planted
// where the engine reads them: conversions, flags, widths, precisions and qualifiers on a table,
// the decimal rounding of floats, and the stop of the output routine.
#include "game/section00/printf.h"
#include "float_expectations.h"
#include "game/section00/strings.h"
#include "section00_fixture.h"
#include "test_support/guest_functions.h"

#include <cmath>
#include <limits>
#include <variant>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kOutput = 0x80200000;
constexpr std::uint32_t kFormat = 0x80201000;
constexpr std::uint32_t kStrings = 0x80202000;

using PrintArg = std::variant<std::int32_t, std::int64_t, double>;

class PrintTest : public Section00Test {
protected:
    PrintTest() {
        put_string(kPrintFlagChars, " +-#0");
        const std::int32_t flag_bits[] = {kPrintFlagSpace, kPrintFlagPlus, kPrintFlagLeft, kPrintFlagAlternate,
                                          kPrintFlagZero};
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_s32(kPrintFlagBits + 4 * i, flag_bits[i]);
        }
        put_string(kPrintQualifierChars, "hlL");
        put_string(kPrintSpaces, std::string(32, ' '));
        put_string(kPrintZeros, std::string(32, '0'));
        put_string(kPrintLowerDigits, "0123456789abcdef");
        put_string(kPrintUpperDigits, "0123456789ABCDEF");
        put_string(kPrintNanText, "nan");
        put_string(kPrintInfinityText, "inf");
        double power = 10.0;
        for (std::uint32_t i = 0; i < 9; ++i, power *= power) {
            mem.set_f64(kPrintPowersOfTen + 8 * i, power);
        }
        mem.set_f64(kPrintOne, 1.0);
        mem.set_f64(kPrintChunkScale, 1.0e8);
        put_string(kPrintNoDigitText, "0");
        put_string(kStrings, "abcdef");
    }

    std::string print(const std::string& format, const std::vector<PrintArg>& values = {}) {
        put_string(kFormat, format);
        mem.fill(kOutput, 0xAA, 0x800);
        GuestCall c = call();
        c.arg(kOutput).arg(kFormat);
        for (const PrintArg& v : values) {
            if (const auto* word = std::get_if<std::int32_t>(&v)) {
                c.arg(*word);
            } else if (const auto* doubleword = std::get_if<std::int64_t>(&v)) {
                c.arg64(static_cast<std::uint64_t>(*doubleword));
            } else {
                c.arg64(std::bit_cast<std::uint64_t>(std::get<double>(v)));
            }
        }
        const std::int32_t n = c.call(velm_sprintf).s_v0();
        const std::string text = read_string(kOutput);
        EXPECT_EQ(n, static_cast<std::int32_t>(text.size())) << format;
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
        return text;
    }

    struct Case {
        const char* format;
        std::vector<PrintArg> values;
        const char* expected;
    };
    void expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(print(c.format, c.values), c.expected) << "format '" << c.format << "'";
        }
    }
};

TEST_F(PrintTest, Integers) {
    expect({
        {"%d|%i", {42, -7}, "42|-7"},
        {"%-4d|", {7}, "7   |"},
        {"%05d", {-42}, "-0042"},
        {"%+d % d %+d", {5, 5, -5}, "+5  5 -5"},
        {"%-05d|", {3}, "3    |"},    // left-justified: no zero padding
        {"%08.3d", {7}, "     007"},  // a precision turns the zero flag off
        {"%.0d|%.3d", {0, 7}, "|007"},
        {"%*d|%*d|", {4, 9, -3, 1}, "   9|1  |"},
        {"%hd %hu", {0x12345, 0x1FFFF}, "9029 65535"},
        {"%u %lu", {-1, -1}, "4294967295 4294967295"},
        {"%lld %Ld", {std::int64_t{-1234567890123}, std::int64_t{9000000000}}, "-1234567890123 9000000000"},
        {"%d", {std::numeric_limits<std::int32_t>::min()}, "-2147483648"},
        {"%lld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
    });
}

TEST_F(PrintTest, UnsignedBasesAndTheAlternateForm) {
    expect({
        {"%x %X %o", {255, 255, 8}, "ff FF 10"},
        {"%#x %#X %#o", {255, 255, 8}, "0xff 0XFF 010"},
        {"%#x", {0}, "0x0"},
        {"%lx", {-1}, "ffffffff"},
        {"%Lx|%llx", {std::int64_t{-1}, std::int64_t{-1}}, "ffffffffffffffff|ffffffffffffffff"},
        {"%hx", {0x12345}, "2345"},
        {"%o", {std::int32_t{-1}}, "37777777777"},
        {"%Lo", {std::int64_t{-1}}, "1777777777777777777777"},
        {"%p", {static_cast<std::int32_t>(0x80123456)}, "ffffffff80123456"},
        {"%08x", {0xBEEF}, "0000beef"},
    });
}

TEST_F(PrintTest, CharactersStringsAndOthers) {
    expect({
        {"%c%c", {'o', 0x16B}, "ok"},
        {"100%%", {}, "100%"},
        {"%q", {}, "q"},
        {"%5s|%-5s|",
         {static_cast<std::int32_t>(kStrings + 4), static_cast<std::int32_t>(kStrings + 3)},
         "   ef|def  |"},
        {"%.2s", {static_cast<std::int32_t>(kStrings)}, "ab"},
        {"%.0s|", {static_cast<std::int32_t>(kStrings)}, "|"},
        {"%.*s", {3, static_cast<std::int32_t>(kStrings)}, "abc"},
    });
}

TEST_F(PrintTest, FloatsFixedExponentAndGeneral) {
    expect({
        {"%5.2f", {3.14159}, " 3.14"},
        {"%f", {0.0}, "0.000000"},
        {"%f", {-1.5}, "-1.500000"},
        {"%010.3f", {-3.14159}, "-00003.142"},
        {"%+.1f", {2.25}, "+2.3"},
        {"%e", {123.456}, "1.234560e+02"},
        {"%E", {0.000123}, "1.230000E-04"},
        {"%.2e", {1.0e100}, "1.00e+100"},
        {"%e", {0.0}, "0.000000e+00"},
        {"%g", {100000.0}, "100000"},
        {"%g", {1000000.0}, "1e+06"},
        {"%g", {0.0001}, "0.0001"},
        {"%G", {0.00001}, "1E-05"},
        {"%g", {0.5}, "0.5"},
        {"%g", {0.0}, "0"},
        {"%#.0f", {3.0}, "3."},
        {"%#g", {1.0}, "1.00000"},
        {"%.3f", {1234567.0}, "1234567.000"},
        {"%.0f", {1.0e20}, "100000000000000000000"},
    });
}

TEST_F(PrintTest, FloatRoundingWorksOnTheDecimalDigits) {
    expect({
        {"%.0f", {2.5}, "3"},
        {"%.2f", {0.125}, "0.13"},
        {"%.1f", {0.96}, "1.0"},
        {"%.1f", {9.96}, "10.0"},  // the carry runs through every nine
        {"%.0f", {0.6}, "0"},      // no significant digit inside the precision: nothing rounds
        {"%.1f", {0.06}, "0.0"},
        {"%.2e", {9.999}, "1.00e+01"},
    });
}

// Digits from the engine's own double steps, which part from a correctly rounded conversion: at
// most 19 digits, then zeros; subnormals as zero; the scaling by the table's powers of ten. The
// texts come from float_expectations.py, which follows the engine's steps.
TEST_F(PrintTest, FloatDigitsOfTheEnginesDoubleSteps) {
    for (const expected::PrintFloat& c : expected::kPrintFloat) {
        EXPECT_EQ(print(c.format, {c.value}), c.text) << "format '" << c.format << "' " << c.value;
        EXPECT_EQ(print(c.format, {-c.value}), std::string("-") + c.text) << "format '" << c.format << "' " << -c.value;
    }
}

TEST_F(PrintTest, NotANumberAndInfinity) {
    expect({
        {"%f", {std::numeric_limits<double>::infinity()}, "inf"},
        {"%e", {-std::numeric_limits<double>::infinity()}, "-inf"},
        {"%06.2f", {std::numeric_limits<double>::quiet_NaN()}, "   nan"},  // no zero padding
    });
}

TEST_F(PrintTest, WidthStopsGrowingAfterItReaches999) {
    EXPECT_EQ(print("%10000d", {1}).size(), 1000u);
    EXPECT_EQ(print("%999d|", {1}).size(), 1000u);
}

TEST_F(PrintTest, CountStoredThroughN) {
    constexpr std::uint32_t kCount = 0x80203000;
    mem.set_u64(kCount, ~0ull);
    EXPECT_EQ(print("abc%n", {static_cast<std::int32_t>(kCount)}), "abc");
    EXPECT_EQ(mem.u32(kCount), 3u);
    EXPECT_EQ(mem.u32(kCount + 4), 0xFFFFFFFFu);
    EXPECT_EQ(print("ab%hn", {static_cast<std::int32_t>(kCount + 4)}), "ab");
    EXPECT_EQ(mem.u32(kCount + 4), 0x0002FFFFu);
    EXPECT_EQ(print("a%Ln", {static_cast<std::int32_t>(kCount)}), "a");
    EXPECT_EQ(mem.u64(kCount), 1u);
}

TEST_F(PrintTest, BufferIsTerminatedAfterTheLastCharacter) {
    EXPECT_EQ(print("%d", {42}), "42");
    EXPECT_EQ(mem.u8(kOutput + 2), 0);
    EXPECT_EQ(mem.u8(kOutput + 3), 0xAA);
}

TEST_F(PrintTest, FormatCutOffInsideAConversionEndsThePrint) {
    EXPECT_EQ(print("ab%"), "ab");
    EXPECT_EQ(print("ab%-5"), "ab");
    EXPECT_EQ(print("ab%.3l"), "ab");
}

TEST_F(PrintTest, OutputRoutineRefusalStopsAndCountsWhatWasTaken) {
    constexpr std::uint32_t kRefusingOutput = 0x80204000;
    int calls = 0;
    std::string taken;
    test_support::add_guest_function(kRefusingOutput, [&](std::uint8_t* rdram, guest_context* c) {
        const GuestArgs args{rdram, c};
        if (++calls == 3) {
            guest_return(c, 0);
            return;
        }
        for (std::uint32_t i = 0; i < args.u32(2); ++i) {
            taken.push_back(static_cast<char>(GuestMemory{rdram}.u8(args.u32(1) + i)));
        }
        guest_return(c, args.u32(0) + 1);
    });
    put_string(kFormat, "ab%3dcd");
    const auto n = call().arg(kRefusingOutput).arg(1).arg(kFormat).arg(0x80205000).call(velm_print_format).s_v0();
    EXPECT_EQ(n, 4);  // "ab", then two padding spaces; the digit is refused
    EXPECT_EQ(taken, "ab  ");
}

}  // namespace
