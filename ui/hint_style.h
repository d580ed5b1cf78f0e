// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hints (tool tips) appear once the mouse has rested on a control for half a second. How long
// one stays up is each control's toolTipDuration, set in the form.

#include <QProxyStyle>

namespace vizozeda {

class HintStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int kWakeUpDelay = 500; // milliseconds

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace vizozeda
