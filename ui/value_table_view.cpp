// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_table_view.h"

#include "number_text.h"
#include "series_data.h"
#include "value_table_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>

namespace {

// The scroll bar's range where the rows outnumber it: its value times the rows over this.
// Products of a row index and this stay below 2^63 for every count up to 2^32.
constexpr std::uint64_t kScrollSteps = std::uint64_t(1) << 30;
constexpr int kPadding = 4; // on either side of a cell's text

} // namespace

ValueTableView::ValueTableView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    vizozeda::installValueTableAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

ValueTableView::~ValueTableView() = default;

void ValueTableView::setSource(const vizozeda::SeriesData *series,
                               std::function<std::string()> separator)
{
    m_series = series;
    m_separator = std::move(separator);
    reset();
}

void ValueTableView::reset()
{
    // The position, current row and selection are cleared before valueTableReset, so anything that
    // asks the view from there on finds no row of the earlier contents current.
    m_top = 0;
    m_current.reset();
    m_anchor = 0;
    m_column = 0;
    vizozeda::valueTableReset(this);
    updateScrollBar();
    viewport()->update();
}

std::uint64_t ValueTableView::rowCount() const
{
    return m_series ? m_series->size() : 0;
}

QString ValueTableView::header(int column) const
{
    return column == 0 ? QStringLiteral("x") : QStringLiteral("y");
}

QString ValueTableView::cellText(std::uint64_t row, int column) const
{
    // With no series rowCount() is 0, so this test also keeps the lines below from using a null
    // m_series.
    if (row >= rowCount())
        return {};
    const double v = column == 0 ? m_series->x(row) : m_series->y(row);
    // The separator is asked for anew for each cell, so a changed one shows at the next repaint
    // without a reset.
    return QString::fromStdString(vizozeda::numberText(v, m_separator ? m_separator() : "."));
}

int ValueTableView::rowHeight() const
{
    return fontMetrics().height() + 2 * 2;
}

int ValueTableView::visibleRows() const
{
    // One row height goes to the header and a row cut off at the bottom is not counted: a viewport
    // 235 high with rows of 20 gives (235 - 20) / 20 = 10. At least 1 is told even where nothing
    // fits, which ensureVisible and the page keys count on.
    return std::max(1, (viewport()->height() - rowHeight()) / rowHeight());
}

std::uint64_t ValueTableView::maxTop() const
{
    const std::uint64_t n = rowCount();
    const auto shown = std::uint64_t(visibleRows());
    // The counts are unsigned, so a table shorter than the view must be caught before subtracting,
    // or the result would wrap to a huge row.
    return n > shown ? n - shown : 0;
}

QRect ValueTableView::rowRect(std::uint64_t row) const
{
    // The first test keeps row - m_top from wrapping, and the second bounds it by the rows in
    // sight, so the cast to int below loses nothing. The extra 1 is the row partly shown at the
    // bottom.
    if (row < m_top || row - m_top >= std::uint64_t(visibleRows()) + 1 || row >= rowCount())
        return {};
    const int top = rowHeight() * (1 + int(row - m_top));
    return QRect(0, top, viewport()->width(), rowHeight());
}

void ValueTableView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const std::uint64_t most = maxTop();
    // Setting the range or value makes the scroll area call scrollContentsBy, which would write
    // the bar's rounded value back to m_top. With most at 2^32 - 10, row 5 becomes bar value 1,
    // which reads back as row 3; the flag keeps m_top at 5.
    m_settingScrollBar = true;
    if (most <= kScrollSteps) {
        bar->setRange(0, int(most));
        bar->setPageStep(visibleRows());
        bar->setSingleStep(1);
        bar->setValue(int(m_top));
    } else {
        bar->setRange(0, int(kScrollSteps));
        // A page is scaled like the value: 20 rows with most near 2^32 are 5 steps. It is kept
        // from rounding to 0, which would leave a page click without effect.
        bar->setPageStep(int(std::max<std::uint64_t>(1, visibleRows() * kScrollSteps / most)));
        bar->setSingleStep(1);
        bar->setValue(int(m_top * kScrollSteps / most));
    }
    m_settingScrollBar = false;
}

// The deltas count steps of the bar, not rows, so the top row is worked out from the bar's value
// instead. At the bar's end, value equals kScrollSteps and the result is exactly most, so the last
// row can be reached in a scaled table too.
void ValueTableView::scrollContentsBy(int, int)
{
    if (m_settingScrollBar)
        return;
    const std::uint64_t most = maxTop();
    const auto value = std::uint64_t(std::max(0, verticalScrollBar()->value()));
    m_top = most <= kScrollSteps ? value : value * most / kScrollSteps;
    viewport()->update();
}

void ValueTableView::scrollTo(std::uint64_t top)
{
    // Callers may pass a row past the end; the clamp here is what stops the wheel at the last full
    // view.
    m_top = std::min(top, maxTop());
    updateScrollBar();
    viewport()->update();
}

void ValueTableView::ensureVisible(std::uint64_t row)
{
    // Only rows shown whole count as visible. With 10 shown from row 0, row 10 scrolls the top to
    // 10 - 10 + 1 = 1 and becomes the last whole row; a row already in sight moves nothing.
    const auto shown = std::uint64_t(visibleRows());
    if (row < m_top)
        scrollTo(row);
    else if (row >= m_top + shown)
        scrollTo(row - shown + 1);
}

bool ValueTableView::isRowSelected(std::uint64_t row) const
{
    const auto s = selection();
    return s && row >= s->first && row <= s->second;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> ValueTableView::selection() const
{
    if (!m_current)
        return std::nullopt;
    // The anchor stays put while the current row moves to either side of it, so the two are put in
    // order here: anchor 7 and current row 3 give 3 to 7.
    return std::pair(std::min(m_anchor, *m_current), std::max(m_anchor, *m_current));
}

void ValueTableView::selectAll()
{
    const std::uint64_t n = rowCount();
    if (n == 0)
        return;
    // The anchor is at the first row and the current row at the last, so the view scrolls to the
    // end and a following Shift+Up shortens the selection from there.
    m_anchor = 0;
    m_current = n - 1;
    ensureVisible(n - 1);
    viewport()->update();
    emit currentChanged(n - 1);
    tellFocus();
}

void ValueTableView::setCurrentRow(std::uint64_t row, bool tell)
{
    if (row >= rowCount() || m_current == row) // a selection made up to it stays
        return;
    m_current = row;
    m_anchor = row;
    ensureVisible(row);
    viewport()->update();
    if (tell)
        emit currentChanged(row);
    tellFocus();
}

void ValueTableView::moveCurrent(std::uint64_t row, bool extend)
{
    const std::uint64_t n = rowCount();
    if (n == 0)
        return;
    row = std::min(row, n - 1);
    // Compared before m_current is overwritten. An absent current row differs from every row, so
    // the first move is signalled even to row 0, while a click on the current row only collapses
    // the selection.
    const bool moved = m_current != row;
    m_current = row;
    if (!extend)
        m_anchor = row;
    ensureVisible(row);
    viewport()->update();
    if (moved)
        emit currentChanged(row);
    tellFocus();
}

void ValueTableView::tellFocus()
{
    if (m_current && hasFocus())
        vizozeda::valueTableFocusMoved(this);
}

QString ValueTableView::copiedText(std::uint64_t *rows) const
{
    // The header line is written in any case, so without a selection the text is that line alone
    // and the count is 0.
    QString text = header(0) + QLatin1Char('\t') + header(1) + QLatin1Char('\n');
    const auto s = selection();
    std::uint64_t count = 0;
    if (s) {
        // Both ends are included, so rows 5 to 7 count as 3. Past the cap the first kMaxCopiedRows
        // rows of the selection are taken.
        count = std::min(s->second - s->first + 1, kMaxCopiedRows);
        for (std::uint64_t r = s->first; r < s->first + count; ++r)
            text += cellText(r, 0) + QLatin1Char('\t') + cellText(r, 1) + QLatin1Char('\n');
    }
    if (rows)
        *rows = count;
    return text;
}

void ValueTableView::keyPressEvent(QKeyEvent *event)
{
    const std::uint64_t n = rowCount();
    if (event == QKeySequence::Copy) {
        std::uint64_t rows = 0;
        QApplication::clipboard()->setText(copiedText(&rows));
        const auto s = selection();
        // The whole selection is sent beside the copied count so that a receiver can tell a cut
        // copy: 250000 selected rows give copied(100000, 250000).
        emit copied(rows, s ? s->second - s->first + 1 : 0);
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    // From here on there is at least one row, which n - 1 for the End key needs.
    if (n == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const std::uint64_t at = m_current.value_or(m_top);
    // A page is one row less than is shown, so one row of context stays: with 10 shown, Page Down
    // goes from row 0 to 9, then to 18.
    const auto page = std::uint64_t(std::max(1, visibleRows() - 1));
    switch (event->key()) {
    case Qt::Key_Up:
        // Without a current row, the first Up or Down only makes the top row in sight current and
        // does not step from it. Row 0 is held here because at - 1 would wrap; steps past the end
        // are left to moveCurrent's clamp.
        moveCurrent(m_current ? (at == 0 ? 0 : at - 1) : at, extend);
        break;
    case Qt::Key_Down:
        moveCurrent(m_current ? at + 1 : at, extend);
        break;
    case Qt::Key_PageUp:
        moveCurrent(at > page ? at - page : 0, extend);
        break;
    case Qt::Key_PageDown:
        moveCurrent(at + std::min(page, n), extend);
        break;
    case Qt::Key_Home:
        moveCurrent(0, extend);
        break;
    case Qt::Key_End:
        moveCurrent(n - 1, extend);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Changing the column leaves the current row and a selection of several rows as they are.
        m_column = event->key() == Qt::Key_Left ? 0 : 1;
        if (!m_current)
            moveCurrent(at, false);
        viewport()->update();
        tellFocus();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
}

void ValueTableView::mousePressEvent(QMouseEvent *event)
{
    const int y = event->position().toPoint().y();
    // The header must be turned away before the division below: a y in it would give -1, which
    // wraps as unsigned. With rows of 20, y = 47 gives 47 / 20 - 1 = 1, the second row in sight.
    if (event->button() != Qt::LeftButton || y < rowHeight()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const std::uint64_t row = m_top + std::uint64_t(y / rowHeight() - 1);
    if (row < rowCount())
        moveCurrent(row, event->modifiers() & Qt::ShiftModifier);
}

void ValueTableView::wheelEvent(QWheelEvent *event)
{
    // Three rows a notch, forward towards the first row.
    const int notches = event->angleDelta().y() / 40;
    // The count is already in rows: a usual notch of 120 gives 120 / 40 = 3. Comparing first keeps
    // m_top from wrapping below row 0.
    if (notches > 0)
        scrollTo(m_top > std::uint64_t(notches) ? m_top - std::uint64_t(notches) : 0);
    else if (notches < 0)
        scrollTo(m_top + std::uint64_t(-notches));
    event->accept();
}

void ValueTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A taller view lowers maxTop: 100 rows with 10 shown may start at 90, but with 20 shown only
    // at 80. The clamp comes before the bar is set from m_top.
    m_top = std::min(m_top, maxTop());
    updateScrollBar();
}

void ValueTableView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A table entered with nothing current starts at its first row, as a list does.
    if (!m_current && rowCount() != 0) {
        // The row taken is the top one in sight, which is row 0 only where the table is not
        // scrolled; so nothing needs scrolling into view.
        m_current = m_anchor = m_top;
        viewport()->update();
        emit currentChanged(m_top);
    }
    // The cell's focus is told after the table's own, which Qt tells once this event is done:
    // told before it, a screen reader takes the table's as the later and reads no cell.
    QMetaObject::invokeMethod(this, &ValueTableView::tellFocus, Qt::QueuedConnection);
}

void ValueTableView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int half = width / 2;
    const int h = rowHeight();
    // The second column takes the odd pixel: a width of 101 splits into 50 and 51. The cells below
    // reuse these rectangles, moved down to their line, so they stay under their headers.
    const QRect columns[] = { QRect(0, 0, half, h), QRect(half, 0, width - half, h) };
    for (int c = 0; c < 2; ++c) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = columns[c];
        option.text = header(c);
        option.textAlignment = Qt::AlignCenter;
        option.section = c;
        option.position = c == 0 ? QStyleOptionHeader::Beginning : QStyleOptionHeader::End;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
    const std::uint64_t n = rowCount();
    // One row more than fits whole, so that the strip left at the bottom shows the upper part of
    // the next row.
    const int rows = visibleRows() + 1;
    for (int k = 0; k < rows && m_top + std::uint64_t(k) < n; ++k) {
        const std::uint64_t row = m_top + std::uint64_t(k);
        const QRect line(0, h * (k + 1), width, h);
        const bool selected = isRowSelected(row);
        // The fill goes first, since the text and the focus frame are drawn over it.
        if (selected)
            painter.fillRect(line,
                             palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                             QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (int c = 0; c < 2; ++c)
            painter.drawText(
                    columns[c].translated(0, line.top()).adjusted(kPadding, 0, -kPadding, 0),
                    Qt::AlignRight | Qt::AlignVCenter, cellText(row, c));
        if (m_current == row && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = columns[m_column].translated(0, line.top());
            focus.backgroundColor =
                    palette().color(selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}
