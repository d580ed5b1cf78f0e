// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_table_accessible.h"

#include "value_table_view.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <algorithm>
#include <map>

namespace vizozeda {

namespace {

// Presents the value table to screen readers as an accessible table of two columns. At most
// kAccessibleRows rows are told at a time: TableAccessible keeps a window of them that holds the
// current row, starting at m_base, and makes a CellAccessible when a child is first asked for.
// Cells hold a row within that window and add its start to reach the data, so moving the window or
// resetting the model deletes them. installValueTableAccessibility() has to run before the view is
// first queried, since tableOf() casts what Qt returns to TableAccessible. The two event functions
// at the end report resets and focus moves.
constexpr int kColumns = 2;

class TableAccessible;

// A cell, or with row -1 a column's header. Made when first asked for and kept until the rows
// change, as Qt's own tables do; the bridge names an interface by its id.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CellAccessible(ValueTableView *view, std::int64_t row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
    {
    }

    // The QPointer turns null when the view is destroyed, and a cell that outlives it reports
    // itself invalid.
    bool isValid() const override { return m_view; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_view || t != QAccessible::Name)
            return {};
        return m_row < 0 ? m_view->header(m_column) : m_view->cellText(dataRow(), m_column);
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_view)
            return {};
        QRect line = m_row < 0 ? QRect(0, 0, m_view->viewport()->width(), m_view->rowHeight())
                               : m_view->rowRect(dataRow());
        if (line.isEmpty())
            return {};
        // Width 301 gives half = 150: column 0 takes 150 pixels and column 1 the remaining 151, so
        // the two meet without a gap.
        const int half = line.width() / 2;
        line = m_column == 0 ? line.adjusted(0, 0, half - line.width(), 0)
                             : line.adjusted(half, 0, 0, 0);
        return QRect(m_view->viewport()->mapToGlobal(line.topLeft()), line.size());
    }
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_view)
            return s;
        if (m_row >= 0) {
            s.selectable = true;
            s.focusable = true;
            s.selected = m_view->isRowSelected(dataRow());
            // A row has two cells, so the column must match as well, or both would claim the
            // focus.
            s.focused = m_view->hasFocus() && m_column == m_view->currentColumn()
                        && m_view->currentRow() == dataRow();
        }
        s.invisible = rect().isEmpty();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // A header offers no cell interface, so its rowIndex() of -1 is not handed out as a table
        // position.
        return t == QAccessible::TableCellInterface && m_row >= 0
                       ? static_cast<QAccessibleTableCellInterface *>(this)
                       : nullptr;
    }

    bool isSelected() const override { return m_view && m_view->isRowSelected(dataRow()); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return int(m_row); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    std::int64_t row() const { return m_row; } // in the told window of rows
    int column() const { return m_column; }

private:
    std::uint64_t dataRow() const;

    QPointer<ValueTableView> m_view;
    std::int64_t m_row;
    int m_column;
};

class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(QWidget *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {
    }
    ~TableAccessible() override { forget(); }

    ValueTableView *view() const { return static_cast<ValueTableView *>(widget()); }

    // The first row of the told window as it stands, for the cells: one that moved it would
    // delete the cell asking.
    std::uint64_t windowStart() const { return m_base; }

    // The first row of the told window, moved first where the current row has left it (the
    // cells of the old window go).
    std::uint64_t base() const
    {
        const std::uint64_t n = view()->rowCount();
        // All rows fit, so the window starts at 0; a start left from a longer table is dropped
        // along with its cells.
        if (n <= kAccessibleRows) {
            if (m_base != 0) {
                m_base = 0;
                const_cast<TableAccessible *>(this)->forget();
            }
            return 0;
        }
        const std::uint64_t current = view()->currentRow().value_or(0);
        if (current < m_base || current >= m_base + kAccessibleRows) {
            // Puts the current row in the middle, held inside the table. With 5000 rows, a window
            // of 1000 and current row 4900, 4900 - 500 = 4400 is cut to 5000 - 1000 = 4000. The
            // inner min stops the unsigned subtraction going below zero: row 30 gives 30 - 30 = 0.
            m_base =
                    std::min(current - std::min(current, kAccessibleRows / 2), n - kAccessibleRows);
            // The cells' rows count from the old start and would name other data now.
            const_cast<TableAccessible *>(this)->forget();
        }
        return m_base;
    }

    void forget()
    {
        // QAccessible owns the registered cells and deletes them by id; the map holds ids alone.
        for (const auto &[index, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Children: the two headers, then the cells row by row.
    int childCount() const override { return kColumns * (rowCount() + 1); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A cell belongs to the window around the current row; a header to every window (and a
        // header's own cell asks for it, which moving the window would delete).
        if (index >= kColumns)
            base();
        if (const auto found = m_cells.find(index); found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        // Index 5 becomes row 5 / 2 - 1 = 1 and column 1; indexes 0 and 1 become row -1, the
        // headers.
        auto *cell = new CellAccessible(view(), index / kColumns - 1, index % kColumns);
        m_cells[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (const auto &[index, id] : m_cells) {
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        const auto current = view()->currentRow();
        if (!current || !view()->hasFocus())
            return nullptr;
        // base() first brings the window round the current row, so the difference lies within it.
        return cellAt(int(*current - base()), view()->currentColumn());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const int h = view()->rowHeight();
        if (!view()->viewport()->rect().contains(at) || h <= 0)
            return nullptr;
        const int column = at.x() < view()->viewport()->width() / 2 ? 0 : 1;
        if (at.y() < h)
            return child(column);
        // The header fills the first row height, hence the - 1: with rows 20 high, y = 45 gives 45
        // / 20 - 1 = 1, the second row under the header.
        const std::uint64_t row = view()->topRow() + std::uint64_t(at.y() / h - 1);
        if (row >= view()->rowCount())
            return nullptr;
        return cellAt(int(row - base()), column);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
            return nullptr;
        // The inverse of the split in child(): row 1, column 1 gives (1 + 1) * 2 + 1 = 5.
        return child((row + 1) * kColumns + column);
    }
    int selectedCellCount() const override { return selectedRowCount() * kColumns; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const int row : selectedRows()) {
            // Two cells a row for the rows that selectedRows() lists, so at most 2000.
            for (int c = 0; c < kColumns; ++c)
                cells << cellAt(row, c);
        }
        return cells;
    }
    QString columnDescription(int column) const override { return view()->header(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override
    {
        const auto s = toldSelection();
        // Both ends are inclusive, so rows 3 to 5 count as 3.
        return s ? s->second - s->first + 1 : 0;
    }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return int(std::min(view()->rowCount(), kAccessibleRows)); }
    QList<int> selectedColumns() const override { return {}; }
    // A long selection is told by its first rows only: a list of 2^29 rows helps no one.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const auto s = toldSelection()) {
            for (int r = s->first; r <= s->second && rows.size() < 1000; ++r)
                rows << r;
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return row >= 0 && view()->isRowSelected(base() + std::uint64_t(row));
    }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        view()->setCurrentRow(base() + std::uint64_t(row), true);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override
    {
        // The cells belong to the old rows and go with them; the next base() call finds the window
        // for the new current row.
        forget();
        m_base = 0;
    }

private:
    // The selection within the told window, in its rows.
    std::optional<std::pair<int, int>> toldSelection() const
    {
        const auto s = view()->selection();
        if (!s)
            return std::nullopt;
        const std::uint64_t b = base();
        const std::uint64_t end = b + std::uint64_t(rowCount()); // one past
        if (s->second < b || s->first >= end)
            return std::nullopt;
        // Clipped to the window and made relative to it: with a start of 4000 and 1000 rows, a
        // selection of 3990 to 4010 becomes 0 to 10.
        return std::pair(int(std::max(s->first, b) - b), int(std::min(s->second, end - 1) - b));
    }

    mutable std::uint64_t m_base = 0;
    // Child index to the id of the interface made for it; the ids of data cells belong to the
    // window at m_base.
    mutable std::map<int, QAccessible::Id> m_cells;
};

TableAccessible *tableOf(ValueTableView *view)
{
    return static_cast<TableAccessible *>(QAccessible::queryAccessibleInterface(view));
}

std::uint64_t CellAccessible::dataRow() const
{
    if (!m_view || m_row < 0)
        return 0;
    // With the window starting at 4000, row 12 of it is row 4012 of the data.
    return tableOf(m_view)->windowStart() + std::uint64_t(m_row);
}

QList<QAccessibleInterface *> CellAccessible::columnHeaderCells() const
{
    if (!m_view)
        return {};
    // A header's child index is its column, below kColumns, so child() leaves the window alone.
    return { tableOf(m_view)->child(m_column) };
}

QAccessibleInterface *factory(const QString &key, QObject *object)
{
    // Qt passes the class name as the key. A null answer leaves other classes to Qt's other
    // factories.
    if (key == QLatin1String("ValueTableView") && object && object->isWidgetType())
        return new TableAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installValueTableAccessibility()
{
    // A static's initialiser runs once, so repeated calls add the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void valueTableReset(ValueTableView *view)
{
    if (!QAccessible::isActive())
        return;
    // Qt hands this event to the table interface's modelChange(), which drops the cells.
    QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void valueTableFocusMoved(ValueTableView *view)
{
    if (!QAccessible::isActive() || !view->currentRow())
        return;
    TableAccessible *table = tableOf(view);
    // table->base() may move the window first, so the index fits the window that will be asked for
    // the child. Start 4000, current row 4900 and column 1 give row 900 and child 901 * 2 + 1 =
    // 1803.
    const std::uint64_t row = *view->currentRow() - table->base();
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(int((row + 1) * kColumns) + view->currentColumn());
    QAccessible::updateAccessibility(&focus);
}

} // namespace vizozeda
