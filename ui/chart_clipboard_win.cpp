// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard, through its own API: Qt's clipboard hands over memory blocks only,
// and a metafile picture or an enhanced metafile is a GDI handle.

#include "chart_clipboard.h"

#include "failure.h"

#include <QWidget>
#include <cstring>
#include <optional>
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

// A format offered without its data, which the clipboard's owner renders when asked: the call
// returns no handle either way, and says by the last error whether it failed.
bool setDelayed(UINT format)
{
    SetLastError(ERROR_SUCCESS);
    SetClipboardData(format, nullptr);
    return GetLastError() == ERROR_SUCCESS;
}

UINT pngFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

// The copy's owner on the clipboard: a message-only window, which Windows asks for the PNG
// when a program first reads it (the format is put on the clipboard without data, "delayed
// rendering"), and for every format still without data before the window goes. It goes with
// the main window, at the latest as the program ends.
class ClipboardOwner : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardOwner(QObject *parent)
        : QObject(parent)
    {
        static const ATOM windowClass = [] {
            WNDCLASSEXW c {};
            c.cbSize = sizeof c;
            c.lpfnWndProc = procedure;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"VizozedaClipboardOwner";
            return RegisterClassExW(&c);
        }();
        if (windowClass)
            m_window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0,
                                       HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ClipboardOwner() override
    {
        if (m_window)
            DestroyWindow(m_window); // which asks for the PNG, if it is still owed
    }

    HWND window() const { return m_window; }
    // The picture whose PNG the clipboard is owed, after the clipboard was emptied for it.
    void owe(const QImage &picture) { m_png.emplace(picture); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *owner = reinterpret_cast<ClipboardOwner *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!owner)
            return DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case WM_RENDERFORMAT: // the clipboard is open for the program that asks
            if (wParam == pngFormat())
                owner->render();
            return 0;
        case WM_RENDERALLFORMATS:
            // Unless another program has taken the clipboard in the meantime.
            if (OpenClipboard(window)) {
                if (GetClipboardOwner() == window)
                    owner->render();
                CloseClipboard();
            }
            return 0;
        case WM_DESTROYCLIPBOARD: // emptied, by another copy of ours or another program
            owner->m_png.reset();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    void render()
    {
        if (!m_png)
            return;
        const QByteArray &png = m_png->bytes();
        if (!png.isEmpty())
            setBlock(pngFormat(), globalCopy(png.constData(), SIZE_T(png.size())));
    }

    HWND m_window = nullptr;
    std::optional<DeferredPng> m_png;
};

} // namespace

void putOnWindowsClipboard(const ChartCopy &copy, QWidget &window)
{
    if (copy.metafile.bytes.size() <= qsizetype(wmf::kPlaceableBytes))
        throw Failure(kOutOfResourcesMessage);
    auto *owner = window.findChild<ClipboardOwner *>(QString(), Qt::FindDirectChildrenOnly);
    if (!owner)
        owner = new ClipboardOwner(&window);
    if (!owner->window()) {
        delete owner; // made again by the next copy
        throw Failure(kOutOfResourcesMessage);
    }

    OpenClipboardScope clipboard(owner->window());
    if (!clipboard.isOpen() || !EmptyClipboard())
        throw Failure(kOutOfResourcesMessage);
    owner->owe(copy.picture);
    const METAFILEPICT frame = pictureFrame(copy.metafile.header);
    bool done = setEnhancedMetafile(copy.metafile, frame)
                && setMetafilePicture(copy.metafile, frame)
                && (pngFormat() == 0 || setDelayed(pngFormat()));
    if (done && !copy.text.isEmpty())
        done = setText(copy.text);
    if (!done) {
        // Half a copy would paste as something else than was copied.
        EmptyClipboard();
        throw Failure(kOutOfResourcesMessage);
    }
}

} // namespace vizozeda

#include "chart_clipboard_win.moc"
