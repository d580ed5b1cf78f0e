// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"

namespace vizozeda {

namespace {
// Length in bytes of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}
} // namespace

std::string separatorFromSetting(std::string_view setting)
{
    if (setting.empty() || sequenceLength(static_cast<unsigned char>(setting[0])) != setting.size())
        return ".";
    for (std::size_t i = 1; i < setting.size(); ++i) {
        if ((static_cast<unsigned char>(setting[i]) & 0xC0) != 0x80)
            return "."; // not a continuation byte: no valid character
    }
    return std::string(setting);
}

} // namespace vizozeda
