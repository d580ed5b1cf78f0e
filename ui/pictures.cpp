// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <map>
#include <optional>

namespace vizozeda {

namespace {

// Renditions are ":/icons/NAME-WxH.argb" (raw premultiplied ARGB32 pixels, from this system's
// own Qt) or ":/icons/NAME-WxH.png"; the SVG is ":/icons/NAME.svg".
class DrawingIconEngine : public QIconEngine
{
public:
    explicit DrawingIconEngine(const QString &name)
        : m_name(name)
    {
        // "NAME-WxH.argb" or "NAME-WxH.png", read by hand: the start-up has no other use for a
        // regular expression engine.
        const QString prefix = name + QLatin1Char('-');
        const QStringList files = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
        for (const QString &file : files) {
            const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
            if (!file.startsWith(prefix) || dot < prefix.size())
                continue;
            const QStringView suffix = QStringView(file).mid(dot + 1);
            if (suffix != QLatin1String("argb") && suffix != QLatin1String("png"))
                continue;
            const QStringView size = QStringView(file).mid(prefix.size(), dot - prefix.size());
            const qsizetype x = size.indexOf(QLatin1Char('x'));
            bool wide = false, high = false;
            const int w = size.left(x).toInt(&wide);
            const int h = size.mid(x + 1).toInt(&high);
            if (x > 0 && wide && high && w > 0 && h > 0)
                m_renditions[{ w, h }] = QStringLiteral(":/icons/") + file;
        }
    }

    QIconEngine *clone() const override { return new DrawingIconEngine(*this); }
    QString key() const override { return QStringLiteral("vizozeda-drawing"); }
    bool isNull() override { return m_renditions.empty() && drawing().isNull(); }

    // As the SVG engine sizes a drawing: its own proportions, fitted into the size asked.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_renditions.empty())
            return drawing().actualSize(size, mode, state);
        const auto &[w, h] = m_renditions.begin()->first;
        return QSize(w, h).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The active look (a focused button's) is the normal one; the disabled and selected
        // looks are the style's, made from the SVG's pixels.
        if ((mode == QIcon::Normal || mode == QIcon::Active) && state == QIcon::Off) {
            const QSize fitted = actualSize(size, mode, state);
            const auto it = m_renditions.find({ fitted.width(), fitted.height() });
            if (it != m_renditions.end())
                return rendition(it->second, fitted);
        }
        return drawing().pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize pixels = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

private:
    static QPixmap rendition(const QString &path, const QSize &size)
    {
        if (!path.endsWith(QLatin1String(".argb")))
            return QPixmap(path, "PNG");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray pixels = file.readAll();
        if (pixels.size() != qsizetype(size.width()) * size.height() * 4)
            return {};
        // copy(): the pixmap may keep the image's buffer, and these bytes go with the file's.
        return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixels.constData()),
                                         size.width(), size.height(), size.width() * 4,
                                         QImage::Format_ARGB32_Premultiplied)
                                          .copy());
    }

    // The SVG, read at the first size or look no rendition serves; where Qt cannot draw it,
    // the renditions themselves, scaled.
    const QIcon &drawing()
    {
        if (!m_drawing) {
            QIcon svg(QStringLiteral(":/icons/") + m_name + QStringLiteral(".svg"));
            // Without an SVG icon engine or image reader the icon exists but draws nothing.
            if (svg.pixmap(QSize(16, 16)).isNull()) {
                svg = QIcon();
                for (const auto &entry : m_renditions)
                    svg.addFile(entry.second);
            }
            m_drawing = svg;
        }
        return *m_drawing;
    }

    QString m_name;
    std::map<std::pair<int, int>, QString> m_renditions;
    std::optional<QIcon> m_drawing;
};

} // namespace

QIcon pictureIcon(const QString &name)
{
    return QIcon(new DrawingIconEngine(name));
}

} // namespace vizozeda
