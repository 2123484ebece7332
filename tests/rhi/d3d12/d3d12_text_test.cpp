#include <gtest/gtest.h>

#include "rhi/d3d12/d3d12_text.h"

namespace {

// "GeForce™ – ü": U+2122, U+2013 and U+00FC, encoded by hand.
const char kUtf8[] = "GeForce\xE2\x84\xA2 \xE2\x80\x93 \xC3\xBC";
const wchar_t kUtf16[] = L"GeForce\x2122 \x2013 \x00FC";

TEST(D3D12Text, ConvertsBothWaysByteForByte) {
    EXPECT_EQ(rhi::utf16ToUtf8(kUtf16, std::size(kUtf16) - 1), kUtf8);
    EXPECT_EQ(rhi::utf8ToUtf16(kUtf8), kUtf16);
}

TEST(D3D12Text, TakesOnlyTheGivenLengthAndEmptyStaysEmpty) {
    // An adapter description is a fixed array: the length given ends the text, not its capacity.
    const wchar_t padded[8] = L"AB";
    EXPECT_EQ(rhi::utf16ToUtf8(padded, 2), "AB");
    EXPECT_EQ(rhi::utf16ToUtf8(padded, 0), "");
    EXPECT_EQ(rhi::utf8ToUtf16(""), L"");
}

}  // namespace
