// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <utility>

using vizozeda::Extended;
using vizozeda::numberText;

namespace {

// Checks how a decimal separator setting becomes the text that numbers are written with: a single
// character passes through, even one of two bytes, while the empty, longer and malformed settings
// in the table become a point.
TEST(DecimalSeparator, OneCharacterOrPoint)
{
    const std::pair<const char *, const char *> cases[] = {
        { ",", "," },        { ".", "." },
        { "", "." },         { ",.", "." },
        { "ab", "." },       { "\xD9\xAB", "\xD9\xAB" }, // one character, two bytes
        { "\xD9", "." }, // broken sequences
        { "\xD9\x41", "." }, { "\xFF", "." },
    };
    for (auto [setting, expected] : cases)
        EXPECT_EQ(vizozeda::separatorFromSetting(setting), expected) << setting;

    // The result feeds numberText directly, so 2.5 reads "2,5" or "2.5".
    EXPECT_EQ(numberText(Extended(2.5), vizozeda::separatorFromSetting(",")), "2,5");
    EXPECT_EQ(numberText(Extended(2.5), vizozeda::separatorFromSetting("")), "2.5");
}

} // namespace
