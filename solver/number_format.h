// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal separator shared by every number text of the program. It is one character
// (a UTF-8 sequence of one code point); the regional setting is handed in by the shell at
// start-up and on every settings change.

#include <string>
#include <string_view>

namespace vizozeda {

// The separator a regional setting gives: the setting itself when it is exactly one
// character, "." when it is empty or longer.
std::string separatorFromSetting(std::string_view setting);

// Program-wide current separator, "." until the shell sets it.
const std::string &decimalSeparator();
void setDecimalSeparator(std::string_view setting);

} // namespace vizozeda
