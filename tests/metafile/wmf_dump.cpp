// SPDX-License-Identifier: GPL-3.0-or-later
// Prints a metafile one record a line, then what the strict reader found wrong with it.
// Usage: wmf_dump FILE.wmf
#include "wmf_reader.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.wmf\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const wmftest::File f = wmftest::read(file.readAll());
    std::fputs(wmftest::dump(f).c_str(), stdout);
    for (const std::string &e : f.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    return f.errors.empty() ? 0 : 1;
}
