// SPDX-License-Identifier: GPL-3.0-or-later
#include "locale_separator.h"

#include "number_format.h"

#include <QLocale>

namespace vizozeda {

void readDecimalSeparator()
{
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

} // namespace vizozeda
