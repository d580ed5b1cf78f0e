// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps_window.h"

#include "ui_StepsWindow.h"

#include "font_faces.h"
#include "pixel_fonts.h"
#include "reader_sentences.h"
#include "solution_steps.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// The page's numbers as every spoken text of the program reads them.
std::string speakNumber(std::string_view numberText)
{
    return vizozeda::spokenNumber(
                   QString::fromUtf8(numberText.data(), qsizetype(numberText.size())))
            .toStdString();
}

// The lines carry subscripts (x₁, x₀) and squares (B²); the program's faces have no subscript
// digits. Such a digit is drawn as a digit of the equation line's exponent font, below the
// line or, for the square, raised above it as the main window raises its "2".
class StepLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StepLineDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
    {
        m_small = vizozeda::ownTextFont(
                QFont(vizozeda::standInFamily(QStringLiteral("Times New Roman"))));
        m_small.setPixelSize(9);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString line = item.text;
        item.text.clear();
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QPalette::ColorGroup group =
                !(item.state & QStyle::State_Enabled)
                        ? QPalette::Disabled
                        : (item.state & QStyle::State_Active ? QPalette::Active
                                                             : QPalette::Inactive);
        painter->save();
        painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected
                                                          ? QPalette::HighlightedText
                                                          : QPalette::Text));
        const QFontMetricsF normal(item.font);
        const qreal baseline = area.top() + (area.height() - lineHeight(item.font)) / 2
                               + normal.ascent() + raise(item.font);
        qreal x = area.left() + textMargin(widget);
        for (const Run &run : runs(line)) {
            const QFont &font = run.shift == 0 ? item.font : m_small;
            painter->setFont(font);
            const qreal y = baseline
                            + (run.shift < 0   ? -raise(item.font)
                               : run.shift > 0 ? lower(item.font)
                                               : 0);
            painter->drawText(QPointF(x, y), run.text);
            x += QFontMetricsF(font).horizontalAdvance(run.text);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        qreal width = 0;
        for (const Run &run : runs(item.text))
            width +=
                    QFontMetricsF(run.shift == 0 ? item.font : m_small).horizontalAdvance(run.text);
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return QSize(qCeil(width) + 2 * textMargin(item.widget) + 2,
                     qMax(base.height(), qCeil(lineHeight(item.font)) + 2));
    }

private:
    struct Run
    {
        QString text;
        int shift = 0; // -1 raised, 0 on the line, 1 lowered
    };

    // Digits of a subscript and the comma between two ("x₁,₂") go below the line.
    static QList<Run> runs(const QString &line)
    {
        QList<Run> found;
        const auto subscript = [](QChar c) {
            return c.unicode() >= 0x2080 && c.unicode() <= 0x2089;
        };
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            int shift = 0;
            QChar shown = c;
            if (subscript(c)) {
                shift = 1;
                shown = QChar(u'0' + (c.unicode() - 0x2080));
            } else if (c == u',' && i > 0 && i + 1 < line.size() && subscript(line[i - 1])
                       && subscript(line[i + 1])) {
                shift = 1;
            } else if (c == u'\u00B2') {
                shift = -1;
                shown = u'2';
            }
            if (found.isEmpty() || found.back().shift != shift)
                found.append(Run { QString(), shift });
            found.back().text += shown;
        }
        return found;
    }

    static int textMargin(const QWidget *widget)
    {
        const QStyle *style = widget ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }
    // How far a square is raised and a subscript lowered against the line's baseline.
    static qreal raise(const QFont &font) { return qRound(QFontMetricsF(font).ascent() * 0.4); }
    static qreal lower(const QFont &font) { return qRound(QFontMetricsF(font).ascent() * 0.3); }
    // A line's height with its raised and lowered digits.
    qreal lineHeight(const QFont &font) const
    {
        const QFontMetricsF normal(font), small(m_small);
        return raise(font) + qMax(normal.ascent(), small.ascent())
               + qMax(normal.descent(), small.descent() + lower(font));
    }

    QFont m_small;
};

} // namespace

TStepsWindow::TStepsWindow(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window)
    , ui(std::make_unique<Ui::TStepsWindow>())
{
    ui->setupUi(this);
    vizozeda::applyPixelFonts(*this);
    ui->ListBox1->setItemDelegate(new StepLineDelegate(ui->ListBox1));
    ui->ListBox1->installEventFilter(this);

    auto *copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this,
            [this] { QGuiApplication::clipboard()->setText(text()); });
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

TStepsWindow::~TStepsWindow() = default;

void TStepsWindow::showPass(const vizozeda::PassRecord &pass)
{
    QListWidget &list = *ui->ListBox1;
    const int row = list.currentRow();
    list.clear();
    for (const vizozeda::Phrase &line : vizozeda::solutionSteps(pass, speakNumber)) {
        auto *item = new QListWidgetItem(QString::fromStdString(line.shown), &list);
        // What a screen reader reads for the line.
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(line.spoken));
    }
    // The reader keeps its place where the new page has that line.
    list.setCurrentRow(qBound(0, row, list.count() - 1));
}

bool TStepsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A list taking the focus tells a reader of itself, not of its current line, which it
    // tells only when the line changes. Told after the list's own focus, a reader reads the
    // line the window opens at.
    if (watched == ui->ListBox1 && event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        QTimer::singleShot(0, ui->ListBox1, [list = ui->ListBox1] {
            if (!list->hasFocus() || list->currentRow() < 0)
                return;
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(list->currentRow());
            QAccessible::updateAccessibility(&focus);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TStepsWindow::closeEvent(QCloseEvent *event)
{
    // Back to the main window even where no window manager hands the activation back.
    if (QWidget *main = parentWidget(); main && main->isVisible())
        main->activateWindow();
    QWidget::closeEvent(event);
}

QString TStepsWindow::text() const
{
    QStringList lines;
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        lines << ui->ListBox1->item(i)->text();
    return lines.join(QLatin1Char('\n'));
}

void TStepsWindow::present()
{
    if (!m_placed) {
        placeBesideMainWindow();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    ui->ListBox1->setFocus();
}

void TStepsWindow::placeBesideMainWindow()
{
    const QWidget *main = parentWidget();
    const QScreen *screen = main ? main->screen() : nullptr;
    if (!screen)
        return;
    // Framed as the main window is, which the window manager has framed already.
    const QRect mainFrame = main->frameGeometry();
    const QSize frame = mainFrame.size() - main->geometry().size();
    const QRect area = screen->availableGeometry();
    // Beside the main window on the side with more room, narrower where the room is less than
    // its width but enough to read; on top of it at the screen's right edge where neither is.
    const int right = area.right() - mainFrame.right();
    const int left = mainFrame.left() - area.left();
    const int room = qMax(right, left) - frame.width();
    const int width = qBound(minimumWidth(), room, this->width());
    int x = area.right() + 1 - width - frame.width();
    if (room >= minimumWidth())
        x = right >= left ? mainFrame.right() + 1 : mainFrame.left() - width - frame.width();
    const int y = qBound(area.top(), mainFrame.top(),
                         qMax(area.top(), area.bottom() + 1 - height() - frame.height()));
    resize(width, height());
    move(x, y); // a window's position is its frame's
}

#include "steps_window.moc"
