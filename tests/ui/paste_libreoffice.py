# SPDX-License-Identifier: GPL-3.0-or-later
"""Pastes what the program put on the X clipboard into LibreOffice Writer, over UNO.

Usage: paste_libreoffice.py PIPE_NAME WORK_DIR EXPECTED_TEXT_FILE

Checks that the clipboard offers the picture as PNG and as a Windows metafile; that Writer's
paste gives a graphic of the PNG's size; that a paste of the metafile (as LibreOffice's GDI
metafile) gives a vector graphic of exactly the size LibreOffice gives the same bytes read from
a file; and that the unformatted text paste gives the result lines. Exit status 0 when all
hold; the reason on standard error otherwise.
"""

import os
import struct
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

PIXEL, VECTOR = 1, 2  # com.sun.star.graphic.GraphicType
GDI_METAFILE = 3  # SotClipboardFormatId::GDIMETAFILE, what Writer pastes a metafile as
WMF_FLAVOR = 'application/x-openoffice-wmf;windows_formatname="Image WMF"'


def fail(message):
    print("paste_libreoffice: " + message, file=sys.stderr)
    sys.exit(1)


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 120  # a first start makes its profile
    while True:
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            if time.monotonic() > deadline:
                fail("LibreOffice did not answer on its pipe")
            time.sleep(0.2)


def clipboard_data(ctx, wanted):
    """The clipboard's flavors by MIME type, once all of `wanted` are there (bounded wait)."""
    board = ctx.ServiceManager.createInstanceWithContext(
        "com.sun.star.datatransfer.clipboard.SystemClipboard", ctx)
    deadline = time.monotonic() + 30
    while True:
        contents = board.getContents()
        flavors = {f.MimeType: f for f in contents.getTransferDataFlavors()} if contents else {}
        if all(w in flavors for w in wanted):
            return contents, flavors
        if time.monotonic() > deadline:
            fail("the clipboard offers %s, not all of %s" % (sorted(flavors), wanted))
        time.sleep(0.2)


def png_geometry(data):
    """Width and height in pixels, and pixels per metre from pHYs (0 without one)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("image/png is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    per_metre = 0
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"pHYs":
            per_metre = struct.unpack(">I", data[pos + 8:pos + 12])[0]
        pos += 12 + length
    return width, height, per_metre


def new_document(desktop):
    return desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                        (prop("Hidden", True),))


def paste(ctx, desktop, command, args=()):
    doc = new_document(desktop)
    helper = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
    helper.executeDispatch(doc.getCurrentController().getFrame(), command, "", 0, args)
    return doc


def one_graphic(doc, what):
    graphics = doc.getGraphicObjects()
    if graphics.getCount() != 1:
        fail("%s: %d graphics in the document, not 1" % (what, graphics.getCount()))
    obj = graphics.getByIndex(0)
    size = obj.getPropertyValue("Size")
    kind = obj.getPropertyValue("Graphic").getPropertyValue("GraphicType")
    return size.Width, size.Height, kind


def written_as_wmf(provider, graphic, path):
    """The bytes LibreOffice writes for `graphic` as a Windows metafile."""
    provider.storeGraphic(graphic, (prop("URL", uno.systemPathToFileUrl(path)),
                                    prop("MimeType", "image/x-wmf")))
    with open(path, "rb") as f:
        return f.read()


def main():
    pipe, work, expected_file = sys.argv[1:4]
    with open(expected_file, encoding="utf-8") as f:
        expected_text = f.read().rstrip("\n")
    ctx = connect(pipe)
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    try:
        text_flavor = "text/plain;charset=utf-16"
        contents, flavors = clipboard_data(ctx, ["image/png", WMF_FLAVOR, text_flavor])
        png = bytes(contents.getTransferData(flavors["image/png"]).value)
        wmf = bytes(contents.getTransferData(flavors[WMF_FLAVOR]).value)
        width, height, per_metre = png_geometry(png)
        print("png %d x %d, %d per metre" % (width, height, per_metre))
        if per_metre <= 0:
            fail("the PNG has no resolution")
        png_size = (round(width * 100000 / per_metre), round(height * 100000 / per_metre))

        # The size LibreOffice gives the metafile's own frame.
        path = work + "/pasted.wmf"
        with open(path, "wb") as f:
            f.write(wmf)
        provider = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
        from_file = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),))
        frame = from_file.getPropertyValue("Size100thMM")
        print("metafile frame %d x %d (1/100 mm)" % (frame.Width, frame.Height))

        doc = paste(ctx, desktop, ".uno:Paste")
        w, h, kind = one_graphic(doc, "paste")
        print("paste: %d x %d, type %d" % (w, h, kind))
        if abs(w - png_size[0]) > 1 or abs(h - png_size[1]) > 1:
            fail("the pasted picture is %d x %d, the PNG %d x %d" % (w, h, *png_size))
        doc.close(True)

        doc = paste(ctx, desktop, ".uno:ClipboardFormatItems",
                    (prop("SelectedFormat", GDI_METAFILE),))
        w, h, kind = one_graphic(doc, "metafile paste")
        graphic = doc.getGraphicObjects().getByIndex(0).getPropertyValue("Graphic")
        mime = graphic.getPropertyValue("MimeType")
        print("metafile paste: %d x %d, type %d, %s" % (w, h, kind, mime))
        # LibreOffice 7.4 makes the metafile a GDI metafile of its own, a VECTOR graphic; 26.8
        # keeps the WMF itself as vector data, which reports type PIXEL (for the picture drawn
        # from it) with the metafile's MIME type, and writes it back byte for byte.
        if kind != VECTOR and (mime != "image/x-wmf"
                               or written_as_wmf(provider, graphic, work + "/stored.wmf") != wmf):
            fail("the metafile pasted as graphic type %d (%s), not a vector" % (kind, mime))
        if (w, h) != (frame.Width, frame.Height):
            fail("the pasted metafile is %d x %d, its frame %d x %d"
                 % (w, h, frame.Width, frame.Height))
        # The two pictures are one chart: within a pixel of each other.
        pixel = 100000 / per_metre
        if abs(w - png_size[0]) > pixel or abs(h - png_size[1]) > pixel:
            fail("the metafile and the PNG differ by more than a pixel")
        doc.close(True)

        doc = paste(ctx, desktop, ".uno:PasteUnformatted")
        pasted = doc.getText().getString().replace("\r\n", "\n")
        print("text paste: %r" % pasted)
        if pasted != expected_text:
            fail("pasted text %r, expected %r" % (pasted, expected_text))
        doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office


# The exit skips the UNO runtime's exit handlers: they free its type registry while the
# bridge's threads, still talking to the office that is shutting down, use it, which crashed
# the process at exit now and then.
try:
    main()
    status = 0
except SystemExit as exit_:
    status = exit_.code if isinstance(exit_.code, int) else 1
sys.stdout.flush()
sys.stderr.flush()
os._exit(status)
