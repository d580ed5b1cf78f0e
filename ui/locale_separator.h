// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal separator of the number texts comes from the user's regional settings: read when
// the main window is made and again whenever the application is told that they changed.

#include <functional>
#include <string>

class QObject;

namespace vizozeda {

// The decimal point of the regional settings, "." when it is not one character.
std::string regionalDecimalSeparator();

// On Windows, calls changed whenever the system announces a change of the regional settings
// (WM_SETTINGCHANGE "intl"), which Qt passes on to nobody, for as long as owner lives.
// Elsewhere Qt's own LocaleChange event tells the windows; nothing is installed there.
void watchRegionalSettings(QObject *owner, std::function<void()> changed);

} // namespace vizozeda
