// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "ui_Unit2.h"

#include "pixel_fonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

TAboutBox *AboutBox = nullptr;

namespace {

// Loads a picture and makes the colour of its bottom-left pixel transparent, the way the
// picture is meant to be drawn: the background colour is part of the picture, not an alpha.
QPixmap transparentPicture(const QString &path)
{
    QImage image(path, "PNG");
    if (image.isNull())
        return {};
    const QRgb key = image.pixel(0, image.height() - 1);
    // As a mask of the key colour would leave it, in one pass: those pixels clear, the rest
    // opaque.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000u) == (key | 0xFF000000u))
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(std::move(image));
}

void drawRing(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

BevelPanel::BevelPanel(QWidget *parent)
    : QFrame(parent)
{
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    p.fillRect(r.adjusted(2, 2, -2, -2), pal.color(QPalette::Base));
    drawRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    drawRing(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    vizozeda::applyPixelFonts(*this);
    // A dialog border: title, system menu and close button; no minimise, no maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBackgroundRole(QPalette::Button);

    nameWithVersion();

    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        m_modalResult = mrNone;
        loadPictures();
        // Centred on the screen once. The explicit move also stops QDialog from centring the
        // box on its parent at every showing, so it comes back where the user left it.
        if (!m_placed) {
            placeAtScreenCentre();
            m_placed = true;
        }
    }
    QDialog::setVisible(visible);
}

void TAboutBox::loadPictures()
{
    // At the first showing, not at start-up: most starts never show the box, and decoding a
    // picture loads the image readers. Only the one the screen needs.
    if (devicePixelRatioF() > 1 && m_largePicture.isNull()) {
        m_largePicture = transparentPicture(QStringLiteral(":/pictures/about@2x.png"));
        m_largePicture.setDevicePixelRatio(2);
    }
    if ((devicePixelRatioF() <= 1 || m_largePicture.isNull()) && m_picture.isNull()) {
        m_picture = transparentPicture(QStringLiteral(":/pictures/about.png"));
    }
}

void TAboutBox::done(int r)
{
    // OK only through accept(); every other way out (close button, Alt+F4, the system menu,
    // the program ending) is Cancel.
    m_modalResult = r == QDialog::Accepted ? mrOk : mrCancel;
    QDialog::done(r);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // The label scales from the pixmap's own pixels: give it enough for the screen it is on.
    loadPictures(); // the screen may have changed
    QPixmap &wanted =
            devicePixelRatioF() > 1 && !m_largePicture.isNull() ? m_largePicture : m_picture;
    if (ui->ProgramIcon->pixmap().cacheKey() != wanted.cacheKey())
        ui->ProgramIcon->setPixmap(wanted);
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the box open; QDialog would reject.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::nameWithVersion()
{
    // A reader opening a dialog speaks its texts of three words or more, so "Версия 1" alone
    // would go unheard: the product's name carries it.
    ui->ProductName->setAccessibleName(ui->ProductName->text().trimmed() + QStringLiteral(", ")
                                       + ui->Version->text());
}

void TAboutBox::placeAtScreenCentre()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The box is not framed yet; a shown parent tells how thick the window manager's frame is.
    QSize frameSize = size();
    if (parentWidget() && parentWidget()->window()->isVisible()) {
        const QWidget *top = parentWidget()->window();
        frameSize += top->frameGeometry().size() - top->geometry().size();
    }
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - frameSize.width()) / 2,
         area.y() + (area.height() - frameSize.height()) / 2);
}
