// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back what a program put on the Windows clipboard, one line per format:
//   metafilepict MM EXT_X EXT_Y BYTES       (mapping mode, extents in 0.01 mm, records)
//   enhmetafile FRAME_W FRAME_H BYTES       (the frame in 0.01 mm)
//   png WIDTH HEIGHT                        (from the PNG's header)
//   text UTF-8 TEXT                         (CF_UNICODETEXT, line breaks as "\n")
// and "missing NAME" for a format that is not there. Exit status 0 when all four are there,
// 1 otherwise, 2 when the clipboard cannot be opened.
// Usage: clipboard_probe [PNG_FILE]; with PNG_FILE, the PNG's bytes are also written there.
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void metafilePicture(void)
{
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    const METAFILEPICT *p = h ? (const METAFILEPICT *)GlobalLock(h) : NULL;
    if (!p) {
        printf("missing metafilepict\n");
        return;
    }
    printf("metafilepict %ld %ld %ld %u\n", (long)p->mm, (long)p->xExt, (long)p->yExt,
           GetMetaFileBitsEx(p->hMF, 0, NULL));
    GlobalUnlock(h);
}

static void enhancedMetafile(void)
{
    HENHMETAFILE e = (HENHMETAFILE)GetClipboardData(CF_ENHMETAFILE);
    ENHMETAHEADER header;
    if (!e || !GetEnhMetaFileHeader(e, sizeof header, &header)) {
        printf("missing enhmetafile\n");
        return;
    }
    // rclFrame is inclusive, in 0.01 mm.
    printf("enhmetafile %ld %ld %u\n", header.rclFrame.right - header.rclFrame.left,
           header.rclFrame.bottom - header.rclFrame.top, (unsigned)header.nBytes);
}

static void png(UINT format, const char *file)
{
    HANDLE h = format ? GetClipboardData(format) : NULL;
    const unsigned char *b = h ? (const unsigned char *)GlobalLock(h) : NULL;
    if (!b || GlobalSize(h) < 24 || memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0) {
        if (b)
            GlobalUnlock(h);
        printf("missing png\n");
        return;
    }
    unsigned long w = (unsigned long)b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    unsigned long v = (unsigned long)b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    printf("png %lu %lu\n", w, v);
    if (file) {
        FILE *out = fopen(file, "wb");
        size_t size = GlobalSize(h);
        if (!out || fwrite(b, 1, size, out) != size)
            printf("png not written to %s\n", file);
        if (out)
            fclose(out);
    }
    GlobalUnlock(h);
}

static void text(void)
{
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *t = h ? (const wchar_t *)GlobalLock(h) : NULL;
    if (!t) {
        printf("missing text\n");
        return;
    }
    static wchar_t plain[4096];
    size_t n = 0;
    for (const wchar_t *c = t; *c && n + 1 < sizeof plain / sizeof plain[0]; ++c) {
        if (*c != L'\r')
            plain[n++] = *c;
    }
    plain[n] = 0;
    GlobalUnlock(h);
    static char utf8[16384];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, plain, -1, utf8, sizeof utf8, NULL, NULL);
    printf("text %s\n", bytes > 0 ? utf8 : "");
}

int main(int argc, char **argv)
{
    int attempt;
    BOOL open = FALSE;
    for (attempt = 0; attempt < 50 && !(open = OpenClipboard(NULL)); ++attempt)
        Sleep(10);
    if (!open) {
        printf("clipboard cannot be opened\n");
        return 2;
    }
    UINT pngFormat = RegisterClipboardFormatW(L"PNG");
    int all = IsClipboardFormatAvailable(CF_METAFILEPICT)
              && IsClipboardFormatAvailable(CF_ENHMETAFILE)
              && IsClipboardFormatAvailable(CF_UNICODETEXT) && pngFormat
              && IsClipboardFormatAvailable(pngFormat);
    metafilePicture();
    enhancedMetafile();
    png(pngFormat, argc > 1 ? argv[1] : NULL);
    text();
    CloseClipboard();
    fflush(stdout);
    return all ? 0 : 1;
}
