// SPDX-License-Identifier: GPL-3.0-or-later
#include "hint_style.h"

namespace vizozeda {

int HintStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return kWakeUpDelay;
    // Every hint but the wake-up delay keeps the base style's answer, so wrapping a style changes
    // nothing else here.
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace vizozeda
