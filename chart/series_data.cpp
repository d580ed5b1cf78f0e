// SPDX-License-Identifier: GPL-3.0-or-later
#include "series_data.h"

#include "extended.h"

#include <algorithm>
#include <cmath>

namespace vizozeda {

// Needs first <= last, both valid indices; the cost grows with the number of stretches, not of
// points.
ValueRange SeriesData::yRange(std::uint64_t first, std::uint64_t last) const
{
    // On a monotone stretch the extremes are its ends.
    ValueRange range { y(first), y(first) };
    for (std::uint64_t i = first; i <= last;) {
        // The stretch may run on beyond last, whose later values must not count.
        const std::uint64_t end = std::min(monotoneEnd(i), last);
        for (const double v : { y(i), y(end) }) {
            range.min = std::min(range.min, v);
            range.max = std::max(range.max, v);
        }
        i = end + 1;
    }
    return range;
}

// Finds m_turn, the index that ends the first of at most two monotone stretches; monotoneEnd()
// answers from it alone.
ParabolaSeries::ParabolaSeries(const ParabolaPoints &points)
    : m_points(points)
{
    const std::uint64_t n = m_points.count;
    if (n == 0)
        return;
    m_turn = n - 1;
    if (m_points.a == 0 || !std::isfinite(m_points.a) || !std::isfinite(m_points.b))
        return; // a line is monotone throughout
    // The vertex lies at -B/(2A); the rounded values may tie or wobble next to it, so the
    // integers around it are compared with the very values the chart draws.
    const Extended vertex = -Extended(m_points.b) / (Extended(2) * Extended(m_points.a));
    if (const double stored = vertex.toDouble(); std::isfinite(stored))
        m_vertexX = stored;
    // The offset from the first x serves directly as a fractional index, the points being one unit
    // apart.
    const Extended t = vertex - Extended(m_points.xFirst);
    const Extended last = n - 1;
    if (!(t > 0)) {
        m_turn = 0;
    } else if (!(t < last)) {
        m_turn = n - 1;
    } else {
        const auto below = static_cast<std::uint64_t>(floor(t).toInt64()); // 0 <= t < 2^32
        // With a = 1, b = -5, xFirst = 0 and ten points, t is 2.5, so indices 1 to 4 are compared.
        // The values at 2 and 3 tie, and the strict comparison below keeps 2.
        const std::uint64_t from = below == 0 ? 0 : below - 1;
        const std::uint64_t to = std::min(below + 2, n - 1);
        const bool opensUp = m_points.a > 0;
        m_turn = from;
        for (std::uint64_t i = from + 1; i <= to; ++i) {
            const double v = y(i);
            const double best = y(m_turn);
            if (opensUp ? v < best : v > best)
                m_turn = i;
        }
    }
}

std::uint64_t ParabolaSeries::monotoneEnd(std::uint64_t i) const
{
    return i <= m_turn ? m_turn : m_points.count - 1;
}

PointSeries::PointSeries(std::vector<Point> points)
    : m_points(std::move(points))
{
    // A stable sort keeps points of equal x in the order they were given.
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const Point &l, const Point &r) { return l.x < r.x; });
    if (m_points.empty())
        return;
    int direction = 0; // 0 while all values of the stretch are equal
    // Heights 1, 3, 3, 2, 5 give the ends 2 and 4: the equal step leaves the direction alone, the
    // fall to 2 closes the stretch at index 2, and the rise to 5 sets the direction of the next.
    for (std::uint64_t i = 1; i < m_points.size(); ++i) {
        const double step = m_points[i].y - m_points[i - 1].y;
        const int d = step > 0 ? 1 : (step < 0 ? -1 : 0);
        if (d == 0)
            continue;
        if (direction != 0 && d != direction) {
            m_ends.push_back(i - 1);
            direction = 0;
            continue; // point i begins the next stretch alone so far
        }
        direction = d;
    }
    m_ends.push_back(m_points.size() - 1);
}

std::uint64_t PointSeries::monotoneEnd(std::uint64_t i) const
{
    // The ends ascend and finish with the last index, so a valid i always finds one: with ends 2
    // and 4, index 2 gives 2 and index 3 gives 4.
    return *std::lower_bound(m_ends.begin(), m_ends.end(), i);
}

void SeriesChain::clear()
{
    m_runs.clear();
    reindex();
}

// Keeps the runs ordered by x without overlap. A run that fits a gap is held as it is; otherwise
// all points are copied into one merged PointSeries.
void SeriesChain::add(std::shared_ptr<const SeriesData> run)
{
    // Empty runs must stay out: reindex() and the searches here read a run's first and last points
    // unchecked.
    if (!run || run->size() == 0)
        return;
    const double first = run->x(0);
    const double last = run->x(run->size() - 1);
    // The first run whose first x is greater: the new run goes in front of it.
    auto at = std::upper_bound(m_runs.begin(), m_runs.end(), first,
                               [](double v, const auto &held) { return v < held->x(0); });
    // The comparisons differ so that a new point follows a held one of equal x. Between runs over
    // 0 to 5 and 10 to 15, a run over 5 to 9 fits, but one over 5 to 10 has to be merged.
    const bool fitsBefore = at == m_runs.end() || last < (*at)->x(0);
    const bool fitsAfter = at == m_runs.begin() || (*(at - 1))->x((*(at - 1))->size() - 1) <= first;
    if (fitsBefore && fitsAfter) {
        m_runs.insert(at, std::move(run));
        reindex();
        return;
    }
    // The held points are copied out before m_runs is cleared, as x() and y() read through it.
    std::vector<PointSeries::Point> held;
    held.reserve(m_size);
    for (std::uint64_t i = 0; i < m_size; ++i)
        held.push_back({ x(i), y(i) });
    std::vector<PointSeries::Point> added;
    added.reserve(run->size());
    for (std::uint64_t i = 0; i < run->size(); ++i)
        added.push_back({ run->x(i), run->y(i) });
    std::vector<PointSeries::Point> merged;
    merged.reserve(held.size() + added.size());
    // std::merge keeps elements of the first range ahead of equal ones of the second.
    std::merge(held.begin(), held.end(), added.begin(), added.end(), std::back_inserter(merged),
               [](const auto &l, const auto &r) { return l.x < r.x; });
    m_runs.clear();
    m_runs.push_back(std::make_shared<PointSeries>(std::move(merged)));
    reindex();
}

// Must follow every change to m_runs, since index lookups, the size and the y bounds all come from
// what it rebuilds.
void SeriesChain::reindex()
{
    m_starts.clear();
    m_size = 0;
    m_yBounds.reset();
    for (const auto &run : m_runs) {
        m_starts.push_back(m_size);
        m_size += run->size();
        const ValueRange r = run->yRange(0, run->size() - 1);
        if (!m_yBounds)
            m_yBounds = r;
        m_yBounds->min = std::min(m_yBounds->min, r.min);
        m_yBounds->max = std::max(m_yBounds->max, r.max);
    }
}

std::size_t SeriesChain::runOf(std::uint64_t i) const
{
    if (m_starts.size() == 1)
        return 0;
    // Finds the last run starting at or before i: with starts 0 and 3, index 2 is in run 0 and
    // index 3 in run 1.
    return std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), i) - m_starts.begin())
           - 1;
}

double SeriesChain::x(std::uint64_t i) const
{
    const std::size_t r = runOf(i);
    return m_runs[r]->x(i - m_starts[r]);
}

double SeriesChain::y(std::uint64_t i) const
{
    const std::size_t r = runOf(i);
    return m_runs[r]->y(i - m_starts[r]);
}

// A stretch ends with its run even where the next run goes on in the same direction, so
// neighbouring stretches need not alternate.
std::uint64_t SeriesChain::monotoneEnd(std::uint64_t i) const
{
    const std::size_t r = runOf(i);
    return m_starts[r] + m_runs[r]->monotoneEnd(i - m_starts[r]);
}

std::optional<double> SeriesChain::vertexX() const
{
    if (m_runs.size() != 1)
        return std::nullopt;
    return m_runs.front()->vertexX();
}

std::optional<ValueRange> SeriesChain::xBounds() const
{
    if (m_size == 0)
        return std::nullopt;
    // The points ascend in x across the runs, so the first and last are the bounds.
    return ValueRange { x(0), x(m_size - 1) };
}

} // namespace vizozeda
