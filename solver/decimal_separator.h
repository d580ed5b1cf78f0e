// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal separator of the number texts: one character (a UTF-8 sequence of one code
// point). Every text and every conversion is given it; the main window reads the regional
// setting and hands it on.

#include <string>
#include <string_view>

namespace vizozeda {

// The separator a regional setting gives: the setting itself when it is exactly one
// character, "." when it is empty or longer.
std::string separatorFromSetting(std::string_view setting);

} // namespace vizozeda
