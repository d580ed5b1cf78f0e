#include "number_text.h"

#include <cstdio>

namespace vizozeda {

std::string numberText(long double value, std::string_view separator)
{
    // Placeholder until the exact digit rounding lands.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    std::string text(buffer);
    if (auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, separator);
    return text;
}

} // namespace vizozeda
