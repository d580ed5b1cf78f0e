// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal separator of the number texts comes from the user's locale: read at start-up and
// again whenever the application is told that the locale changed.

namespace vizozeda {

// Hands the system locale's decimal point to setDecimalSeparator ("." when it is not one
// character). Texts already shown keep their separator.
void readDecimalSeparator();

// On Windows, reads it again whenever the system announces a change of the regional settings
// (WM_SETTINGCHANGE "intl"), which Qt passes on to nobody. Elsewhere Qt's own LocaleChange
// event does; nothing is installed there. After the application object exists.
void watchRegionalSettings();

} // namespace vizozeda
