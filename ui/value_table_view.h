// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of values: the columns x and y for every point of a series, each row computed when
// it is drawn or asked for and never stored, so 2^32 rows cost what nine do. Qt's item models,
// header views and scroll bars count in int; this view counts rows in 64 bits and scales its
// scroll bar where the rows outnumber its range. One contiguous run of rows is selected (the
// current row and an anchor); Ctrl+C copies it as tab-separated text with a header row. A screen
// reader meets it as a table with the column headers x and y.

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vizozeda {
class SeriesData;
}

class ValueTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // At most this many rows are copied at once: a 2^32-row copy would fill the memory.
    static constexpr std::uint64_t kMaxCopiedRows = 100000;

    explicit ValueTableView(QWidget *parent = nullptr);
    ~ValueTableView() override;

    // The series whose points are the rows, and where the decimal separator comes from. The
    // series must outlive the view or be replaced; reset() after it changes.
    void setSource(const vizozeda::SeriesData *series, std::function<std::string()> separator);
    void reset();

    std::uint64_t rowCount() const;
    QString header(int column) const; // "x", "y"
    QString cellText(std::uint64_t row, int column) const;

    // The current row, which the selection runs to from its anchor; absent before any. Left and
    // Right move between its two cells, as in a table of cells: the focused one is its column.
    std::optional<std::uint64_t> currentRow() const { return m_current; }
    int currentColumn() const { return m_column; }
    // Makes row the current one, selected alone, scrolled into view (nothing where it is the
    // current one already); currentChanged follows only where `tell` is set.
    void setCurrentRow(std::uint64_t row, bool tell = false);
    bool isRowSelected(std::uint64_t row) const;
    // The first and last selected rows, absent with no selection.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selection() const;
    void selectAll();

    // The selected rows as the clipboard gets them: "x\ty", then one line a row; the number
    // of rows copied (the selection's, or kMaxCopiedRows where it holds more).
    QString copiedText(std::uint64_t *rows = nullptr) const;

    std::uint64_t topRow() const { return m_top; }
    int visibleRows() const;
    // The row's rectangle in the viewport, empty where it is scrolled out of sight.
    QRect rowRect(std::uint64_t row) const;
    int rowHeight() const;

signals:
    // The user made another row current.
    void currentChanged(std::uint64_t row);
    // Ctrl+C put this many rows on the clipboard, out of `selected`.
    void copied(std::uint64_t rows, std::uint64_t selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void moveCurrent(std::uint64_t row, bool extend);
    void scrollTo(std::uint64_t top);
    void ensureVisible(std::uint64_t row);
    void updateScrollBar();
    std::uint64_t maxTop() const;
    void tellFocus();

    const vizozeda::SeriesData *m_series = nullptr;
    std::function<std::string()> m_separator;
    std::uint64_t m_top = 0;
    std::optional<std::uint64_t> m_current;
    std::uint64_t m_anchor = 0;
    int m_column = 0;
    bool m_settingScrollBar = false;
};
