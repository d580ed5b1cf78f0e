// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy: the chart and the results on the clipboard, for pasting into a document. The chart
// goes both as a picture of the screen's pixels and as the placeable metafile Save chart
// writes, so that a program that takes vector pictures pastes it sharp at any size; the
// results go as text, one per line.

#include "picture_export.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class ChartWidget;
class QMimeData;
class QWidget;

namespace vizozeda {

struct ChartCopy
{
    QImage picture; // the chart's client area in the screen's device pixels
    ChartMetafile metafile; // what Save chart writes for the same chart
    QString text; // the result lines, joined by "\n", without a final line break
};

// The MIME types the metafile is offered under on X11 and Wayland: LibreOffice's name for a
// Windows metafile, then the common image types other programs look for.
QStringList metafileMimeTypes();

// The copy of `chart` with the given result lines. Throws a Failure ("Out of system
// resources") when the picture cannot be drawn.
ChartCopy chartCopy(const ChartWidget &chart, const QStringList &lines,
                    const ScreenMetrics &screen);

// The picture as PNG, with the metafile's resolution. Throws a Failure ("Out of system
// resources") where it cannot be encoded.
QByteArray pngBytes(const QImage &picture);

// A picture's PNG, encoded when first asked for and then kept: Copy offers the PNG at once, and
// only a program that pastes it pays for the encoding, once.
class DeferredPng
{
public:
    explicit DeferredPng(QImage picture);

    // The PNG; empty where the picture cannot be encoded (asked again, it tries again).
    const QByteArray &bytes() const;

private:
    QImage m_picture;
    mutable QByteArray m_bytes;
};

// The copy in the MIME types of Qt's clipboard: image/png, the metafile types and text/plain,
// the PNG encoded when a program first asks for it.
QMimeData *chartMimeData(const ChartCopy &copy);

// Puts the copy on the system clipboard for `window`. On Windows (the windows platform; the
// offscreen one keeps its clipboard in the program) it adds the metafile as a
// metafile picture and as an enhanced metafile, which is what documents paste as vectors.
// Throws a Failure when the clipboard refuses it.
void putOnClipboard(const ChartCopy &copy, QWidget &window);

#ifdef Q_OS_WIN
// The Windows clipboard through its own API, for the windows platform plugin. The PNG is
// rendered when a program first asks for it, or when `window` goes while the copy is still on
// the clipboard, so that it stays there after the program ends.
void putOnWindowsClipboard(const ChartCopy &copy, QWidget &window);
#endif

// Ctrl+C (the platform's Copy) anywhere in `form` runs `copy`, except in a field with
// selected text, which copies that text as it always does.
void installCopyKey(QWidget &form, std::function<void()> copy);

} // namespace vizozeda
