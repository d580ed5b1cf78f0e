// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard, through its own API: Qt's clipboard hands over memory blocks only,
// and a metafile picture or an enhanced metafile is a GDI handle.

#include "chart_clipboard.h"

#include "failure.h"

#include <QWidget>
#include <cstring>
#include <windows.h>

namespace vizozeda {

namespace {

constexpr const char *kOutOfResources = "Out of system resources";
constexpr int kPlaceableHeaderSize = 22;

// Holds the clipboard open for this program's window, and closes it on every way out.
class OpenClipboardScope
{
public:
    explicit OpenClipboardScope(HWND owner)
    {
        // Another program may hold it for a moment (a clipboard viewer reading it): retried
        // for up to half a second.
        for (int attempt = 0; attempt < 50 && !m_open; ++attempt) {
            m_open = OpenClipboard(owner) != 0;
            if (!m_open)
                Sleep(10);
        }
    }
    ~OpenClipboardScope()
    {
        if (m_open)
            CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope &) = delete;
    OpenClipboardScope &operator=(const OpenClipboardScope &) = delete;
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

HGLOBAL globalCopy(const void *data, SIZE_T size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    void *target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(block);
    return block;
}

// A memory block handed to the clipboard, or freed when the clipboard refuses it.
bool setBlock(UINT format, HGLOBAL block)
{
    if (!block)
        return false;
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

int le16(const QByteArray &bytes, int at)
{
    return std::int16_t(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

// The picture's size in 0.01 mm, from the placeable header's bounding box and units per inch.
METAFILEPICT pictureFrame(const QByteArray &placeable)
{
    METAFILEPICT frame {};
    frame.mm = MM_ANISOTROPIC;
    const int perInch = le16(placeable, 14);
    if (perInch > 0) {
        frame.xExt = MulDiv(le16(placeable, 10) - le16(placeable, 6), 2540, perInch);
        frame.yExt = MulDiv(le16(placeable, 12) - le16(placeable, 8), 2540, perInch);
    }
    return frame;
}

bool setMetafilePicture(const QByteArray &placeable, const METAFILEPICT &frame)
{
    const auto *records =
            reinterpret_cast<const BYTE *>(placeable.constData()) + kPlaceableHeaderSize;
    const UINT size = UINT(placeable.size() - kPlaceableHeaderSize);
    HMETAFILE metafile = SetMetaFileBitsEx(size, records);
    if (!metafile)
        return false;
    METAFILEPICT picture = frame;
    picture.hMF = metafile;
    HGLOBAL block = globalCopy(&picture, sizeof picture);
    if (!block || !SetClipboardData(CF_METAFILEPICT, block)) {
        if (block)
            GlobalFree(block);
        DeleteMetaFile(metafile);
        return false;
    }
    return true;
}

bool setEnhancedMetafile(const QByteArray &placeable, const METAFILEPICT &frame)
{
    const auto *records =
            reinterpret_cast<const BYTE *>(placeable.constData()) + kPlaceableHeaderSize;
    const UINT size = UINT(placeable.size() - kPlaceableHeaderSize);
    HENHMETAFILE enhanced = SetWinMetaFileBits(size, records, nullptr, &frame);
    if (!enhanced)
        return false;
    if (!SetClipboardData(CF_ENHMETAFILE, enhanced)) {
        DeleteEnhMetaFile(enhanced);
        return false;
    }
    return true;
}

bool setText(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // With its terminating zero.
    return setBlock(CF_UNICODETEXT,
                    globalCopy(lines.utf16(), SIZE_T(lines.size() + 1) * sizeof(char16_t)));
}

} // namespace

void putOnWindowsClipboard(const ChartCopy &copy, QWidget &window)
{
    if (copy.metafile.size() <= kPlaceableHeaderSize)
        throw Failure(kOutOfResources);
    const QByteArray png = pngBytes(copy.picture);
    const UINT pngFormat = RegisterClipboardFormatW(L"PNG");

    OpenClipboardScope clipboard(reinterpret_cast<HWND>(window.winId()));
    if (!clipboard.isOpen() || !EmptyClipboard())
        throw Failure(kOutOfResources);
    const METAFILEPICT frame = pictureFrame(copy.metafile);
    bool done = setEnhancedMetafile(copy.metafile, frame)
                && setMetafilePicture(copy.metafile, frame)
                && (pngFormat == 0
                    || setBlock(pngFormat, globalCopy(png.constData(), SIZE_T(png.size()))));
    if (done && !copy.text.isEmpty())
        done = setText(copy.text);
    if (!done) {
        // Half a copy would paste as something else than was copied.
        EmptyClipboard();
        throw Failure(kOutOfResources);
    }
}

} // namespace vizozeda
