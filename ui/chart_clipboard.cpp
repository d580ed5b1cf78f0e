// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_clipboard.h"

#include "chart_widget.h"
#include "failure.h"
#include "picture_export.h"

#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <new>
#include <utility>

namespace vizozeda {

namespace {

QImage screenPicture(const ChartWidget &chart)
{
    const QSize client = chart.clientSize();
    const qreal ratio = chart.devicePixelRatioF();
    QImage image(qRound(client.width() * ratio), qRound(client.height() * ratio),
                 QImage::Format_RGB32);
    if (image.isNull())
        throw Failure(kOutOfResourcesMessage);
    image.setDevicePixelRatio(ratio);
    image.fill(chart.palette().color(chart.backgroundRole()));
    QPainter painter(&image);
    const QRect target(QPoint(0, 0), client);
    painter.setClipRect(target);
    chart.renderClientArea(painter, target);
    return image;
}

// Lets Copy through to the form's shortcut where a field has nothing selected to copy.
class CopyPassFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *edit = qobject_cast<QLineEdit *>(watched);
            if (edit && !edit->hasSelectedText()
                && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QStringList metafileMimeTypes()
{
    return { QStringLiteral("application/x-openoffice-wmf;windows_formatname=\"Image WMF\""),
             QStringLiteral("image/x-wmf"), QStringLiteral("image/wmf") };
}

ChartCopy chartCopy(const ChartWidget &chart, const QStringList &lines, const ScreenMetrics &screen)
{
    ChartCopy copy;
    try {
        copy.picture = screenPicture(chart);
        copy.metafile = chartMetafile(chart, screen);
        // The picture's resolution is the metafile's, so that both paste at one size.
        const int perMetre = qRound(copy.metafile.header.unitsPerInch / 0.0254);
        copy.picture.setDotsPerMeterX(perMetre);
        copy.picture.setDotsPerMeterY(perMetre);
        copy.text = lines.join(QLatin1Char('\n'));
    } catch (const std::bad_alloc &) {
        throw Failure(kOutOfResourcesMessage);
    }
    return copy;
}

QByteArray pngBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "PNG");
    // Qt maps quality 0-100 onto zlib's levels 9-0; 80 to 89 is level 1, the fastest that still
    // compresses: a quarter fewer instructions than the default level for a quarter to two
    // fifths more bytes (bench/copy). Most of what is left is libpng trying every filter on
    // each row, which no setting of Qt's reaches; hence the encoding waits for a paste.
    writer.setQuality(85);
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(picture))
        throw Failure(kOutOfResourcesMessage);
    return bytes;
}

DeferredPng::DeferredPng(QImage picture)
    : m_picture(std::move(picture))
{
}

const QByteArray &DeferredPng::bytes() const
{
    // Asked from the event loop, on another program's behalf: a failure has no one to tell.
    if (m_bytes.isEmpty()) {
        try {
            m_bytes = pngBytes(m_picture);
        } catch (const Failure &) {
        } catch (const std::bad_alloc &) {
        }
    }
    return m_bytes;
}

namespace {

constexpr QLatin1String kPngType("image/png");

// The copy for Qt's clipboard: the PNG among its formats from the start, encoded when first
// asked for. As PNG bytes rather than setImageData: Qt would offer every image format it can
// write, the BMP and JPEG of a chart included, each encoded when a program merely asks the
// list.
class ChartMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit ChartMimeData(const ChartCopy &copy)
        : m_png(copy.picture)
    {
        for (const QString &type : metafileMimeTypes())
            setData(type, copy.metafile.bytes);
        // Before the first pass there is no result to copy: nothing is offered as text then, as
        // an empty text would paste nothing over a selection.
        if (!copy.text.isEmpty())
            setText(copy.text);
    }

    QStringList formats() const override { return QStringList { kPngType } + QMimeData::formats(); }

protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override
    {
        if (type == kPngType)
            return m_png.bytes();
        return QMimeData::retrieveData(type, preferred);
    }

private:
    DeferredPng m_png;
};

} // namespace

QMimeData *chartMimeData(const ChartCopy &copy)
{
    return new ChartMimeData(copy);
}

void putOnClipboard(const ChartCopy &copy, QWidget &window)
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        putOnWindowsClipboard(copy, window);
        return;
    }
#endif
    Q_UNUSED(window);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw Failure(kOutOfResourcesMessage);
    clipboard->setMimeData(chartMimeData(copy));
}

void installCopyKey(QWidget &form, std::function<void()> copy)
{
    auto *filter = new CopyPassFilter(&form);
    for (QLineEdit *edit : form.findChildren<QLineEdit *>())
        edit->installEventFilter(filter);
    auto *shortcut = new QShortcut(QKeySequence::Copy, &form);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &form, std::move(copy));
}

} // namespace vizozeda

#include "chart_clipboard.moc"
