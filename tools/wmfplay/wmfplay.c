/* SPDX-License-Identifier: GPL-3.0-or-later */
/*
 * wmfplay: plays a placeable Windows Metafile through GDI, as Windows programs show it, and
 * writes what GDI drew as a 24-bit BMP.
 *
 *   wmfplay INPUT.wmf OUTPUT.bmp [DPI]
 *
 * The bounding box of the 22-byte placeable header is the window of an anisotropic mapping
 * onto a white bitmap of (box size * DPI / units per inch) pixels, DPI 96 unless given; the
 * metafile's own records then set their window as they play. Prints "size WIDTH HEIGHT" of
 * the bitmap on standard output.
 *
 * Exit status: 0 played and written; 1 usage; 2 the input cannot be read or is not a
 * placeable metafile; 3 GDI refused the metafile or failed to play it; 4 the output cannot be
 * written.
 *
 * Built with mingw-w64 and run under Wine on Linux, or natively on Windows.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned read16(const unsigned char *p)
{
    return (unsigned)p[0] | (unsigned)p[1] << 8;
}

static int readFile(const char *path, unsigned char **bytes, long *size)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return 0;
    int ok = fseek(f, 0, SEEK_END) == 0 && (*size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0;
    *bytes = ok ? malloc(*size > 0 ? (size_t)*size : 1) : NULL;
    ok = *bytes && fread(*bytes, 1, (size_t)*size, f) == (size_t)*size;
    fclose(f);
    return ok;
}

static void put32(unsigned char *p, unsigned long v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

/* A bottom-up 24-bit BMP of the top-down 32-bit pixels. */
static int writeBmp(const char *path, const unsigned char *pixels, int width, int height)
{
    const unsigned long row = ((unsigned long)width * 3 + 3) & ~3ul;
    unsigned char header[54] = { 'B', 'M' };
    put32(header + 2, 54 + row * (unsigned long)height);
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, (unsigned long)width);
    put32(header + 22, (unsigned long)height);
    header[26] = 1;
    header[28] = 24;
    put32(header + 34, row * (unsigned long)height);
    put32(header + 38, 3780); /* 96 dpi in pixels per metre */
    put32(header + 42, 3780);
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    int ok = fwrite(header, 1, sizeof header, f) == sizeof header;
    unsigned char *line = calloc(row, 1);
    ok = ok && line;
    for (int y = height - 1; ok && y >= 0; --y) {
        const unsigned char *src = pixels + (size_t)y * (size_t)width * 4;
        for (int x = 0; x < width; ++x)
            memcpy(line + x * 3, src + x * 4, 3); /* blue, green, red */
        ok = fwrite(line, 1, row, f) == row;
    }
    free(line);
    return fclose(f) == 0 && ok;
}

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: wmfplay INPUT.wmf OUTPUT.bmp [DPI]\n");
        return 1;
    }
    const int dpi = argc == 4 ? atoi(argv[3]) : 96;
    if (dpi <= 0 || dpi > 9600) {
        fprintf(stderr, "wmfplay: bad DPI %s\n", argv[3]);
        return 1;
    }
    unsigned char *bytes = NULL;
    long size = 0;
    if (!readFile(argv[1], &bytes, &size)) {
        fprintf(stderr, "wmfplay: cannot read %s\n", argv[1]);
        return 2;
    }
    if (size < 22 + 18 || read16(bytes) != 0xCDD7 || read16(bytes + 2) != 0x9AC6) {
        fprintf(stderr, "wmfplay: %s is not a placeable metafile\n", argv[1]);
        return 2;
    }
    const int left = (short)read16(bytes + 6), top = (short)read16(bytes + 8);
    const int right = (short)read16(bytes + 10), bottom = (short)read16(bytes + 12);
    const int inch = (int)read16(bytes + 14);
    const int boxWidth = right - left, boxHeight = bottom - top;
    if (boxWidth <= 0 || boxHeight <= 0 || inch <= 0) {
        fprintf(stderr, "wmfplay: empty bounding box or no units per inch\n");
        return 2;
    }
    const int width = MulDiv(boxWidth, dpi, inch), height = MulDiv(boxHeight, dpi, inch);
    if (width <= 0 || height <= 0 || (long long)width * height > 100000000) {
        fprintf(stderr, "wmfplay: picture of %d x %d pixels\n", width, height);
        return 2;
    }

    HMETAFILE metafile = SetMetaFileBitsEx((UINT)(size - 22), bytes + 22);
    if (!metafile) {
        fprintf(stderr, "wmfplay: GDI refused the metafile (error %lu)\n", GetLastError());
        return 3;
    }
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; /* top-down */
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *pixels = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, NULL, 0) : NULL;
    if (!bitmap) {
        fprintf(stderr, "wmfplay: no bitmap of %d x %d pixels\n", width, height);
        return 3;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    memset(pixels, 0xFF, (size_t)width * (size_t)height * 4);

    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, left, top, NULL);
    SetWindowExtEx(dc, boxWidth, boxHeight, NULL);
    SetViewportOrgEx(dc, 0, 0, NULL);
    SetViewportExtEx(dc, width, height, NULL);
    const BOOL played = PlayMetaFile(dc, metafile);
    GdiFlush();
    if (!played) {
        fprintf(stderr, "wmfplay: PlayMetaFile failed (error %lu)\n", GetLastError());
        return 3;
    }
    if (!writeBmp(argv[2], pixels, width, height)) {
        fprintf(stderr, "wmfplay: cannot write %s\n", argv[2]);
        return 4;
    }
    printf("size %d %d\n", width, height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    free(bytes);
    return 0;
}
