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

// The picture's size in 0.01 mm, from the placeable header's bounding box and units per inch.
METAFILEPICT pictureFrame(const PlaceableHeader &header)
{
    METAFILEPICT frame {};
    frame.mm = MM_ANISOTROPIC;
    frame.xExt = MulDiv(header.right - header.left, 2540, header.unitsPerInch);
    frame.yExt = MulDiv(header.bottom - header.top, 2540, header.unitsPerInch);
    return frame;
}

// The standard metafile that follows the placeable header: what the Windows calls take.
const BYTE *records(const ChartMetafile &metafile)
{
    return reinterpret_cast<const BYTE *>(metafile.bytes.constData()) + wmf::kPlaceableBytes;
}

UINT recordBytes(const ChartMetafile &metafile)
{
    return UINT(metafile.bytes.size() - qsizetype(wmf::kPlaceableBytes));
}

bool setMetafilePicture(const ChartMetafile &metafile, const METAFILEPICT &frame)
{
    HMETAFILE handle = SetMetaFileBitsEx(recordBytes(metafile), records(metafile));
    if (!handle)
        return false;
    METAFILEPICT picture = frame;
    picture.hMF = handle;
    HGLOBAL block = globalCopy(&picture, sizeof picture);
    if (!block || !SetClipboardData(CF_METAFILEPICT, block)) {
        if (block)
            GlobalFree(block);
        DeleteMetaFile(handle);
        return false;
    }
    return true;
}

bool setEnhancedMetafile(const ChartMetafile &metafile, const METAFILEPICT &frame)
{
    HENHMETAFILE enhanced =
            SetWinMetaFileBits(recordBytes(metafile), records(metafile), nullptr, &frame);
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
    if (copy.metafile.bytes.size() <= qsizetype(wmf::kPlaceableBytes))
        throw Failure(kOutOfResourcesMessage);
    const QByteArray png = pngBytes(copy.picture);
    const UINT pngFormat = RegisterClipboardFormatW(L"PNG");

    OpenClipboardScope clipboard(reinterpret_cast<HWND>(window.winId()));
    if (!clipboard.isOpen() || !EmptyClipboard())
        throw Failure(kOutOfResourcesMessage);
    const METAFILEPICT frame = pictureFrame(copy.metafile.header);
    bool done = setEnhancedMetafile(copy.metafile, frame)
                && setMetafilePicture(copy.metafile, frame)
                && (pngFormat == 0
                    || setBlock(pngFormat, globalCopy(png.constData(), SIZE_T(png.size()))));
    if (done && !copy.text.isEmpty())
        done = setText(copy.text);
    if (!done) {
        // Half a copy would paste as something else than was copied.
        EmptyClipboard();
        throw Failure(kOutOfResourcesMessage);
    }
}

} // namespace vizozeda
