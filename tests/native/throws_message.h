#pragma once
// Native code reports every failure as a standard exception with a fixed English message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#define EXPECT_THROW_MESSAGE(statement, exception_type, message) \
    EXPECT_THAT([&] { statement; }, testing::ThrowsMessage<exception_type>(testing::StrEq(message)))
