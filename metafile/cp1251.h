// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows code page 1251 (Cyrillic), the 8-bit text of metafile text records with the Russian
// character set.

#include <QByteArray>
#include <QStringView>

namespace vizozeda {

// One byte per code point; code points the code page lacks become '?'.
QByteArray toCp1251(QStringView text);

// The code point of a byte; 0 for 0x98, the one byte the code page leaves undefined.
char16_t fromCp1251(unsigned char byte);

} // namespace vizozeda
