// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a call fails with a failure of type E carrying this message; for EXPECT_TRUE, so
// that a mismatch is reported at the case that expected it.

#include <gtest/gtest.h>

#include <exception>
#include <string_view>
#include <utility>

template<typename E, typename Call>
::testing::AssertionResult failsWith(Call &&call, std::string_view message)
{
    try {
        std::forward<Call>(call)();
    } catch (const E &e) {
        if (e.what() == message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "failed with \"" << e.what() << "\" instead of \"" << message << '"';
    } catch (const std::exception &e) {
        return ::testing::AssertionFailure() << "failed with another kind of failure: \""
                                             << e.what() << "\" instead of \"" << message << '"';
    }
    return ::testing::AssertionFailure() << "no failure; expected \"" << message << '"';
}
