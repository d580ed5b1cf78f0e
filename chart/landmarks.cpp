// SPDX-License-Identifier: GPL-3.0-or-later
#include "landmarks.h"

#include "series_search.h"

#include <cmath>
#include <map>

namespace vizozeda {

namespace {

int sign(double v)
{
    return (v > 0) - (v < 0);
}

// Collects marks in a map keyed by point index, so kinds found by separate searches merge into one
// entry and the result comes out ascending without a sort. It holds the series by reference and
// must not outlive it.
class Finder
{
public:
    explicit Finder(const SeriesData &series)
        : m_series(series)
        , m_n(series.size())
    {
    }

    std::vector<Landmark> find()
    {
        if (m_n == 0)
            return {};
        mark(0, landmark::First);
        mark(m_n - 1, landmark::Last);
        for (std::uint64_t s = 0; s < m_n;) {
            const std::uint64_t e = m_series.monotoneEnd(s);
            zerosOn(s, e);
            // A sign change between two stretches lies inside neither, so zerosOn cannot see it:
            // heights 1, 3, -2, 4 split after the 3. The product is negative only for opposite
            // nonzero signs, so a zero at either end is not reported again.
            if (e + 1 < m_n && sign(y(e)) * sign(y(e + 1)) < 0)
                signChange(e, e + 1);
            s = e + 1;
        }
        vertex();
        const std::uint64_t atZero = firstFalse(0, m_n, [&](std::uint64_t i) { return x(i) < 0; });
        if (atZero < m_n && x(atZero) == 0)
            mark(atZero, landmark::YAxis);
        std::vector<Landmark> found;
        found.reserve(m_marks.size());
        for (const auto &[index, mark] : m_marks)
            found.push_back(mark);
        return found;
    }

private:
    double x(std::uint64_t i) const { return m_series.x(i); }
    double y(std::uint64_t i) const { return m_series.y(i); }

    Landmark &mark(std::uint64_t i, unsigned kinds)
    {
        Landmark &m = m_marks[i];
        m.index = i;
        m.kinds |= kinds;
        return m;
    }

    // On a monotone stretch the signs are monotone too: the zeros are one run, and the sign
    // changes at most once.
    void zerosOn(std::uint64_t s, std::uint64_t e)
    {
        // Multiplying by the direction lets a falling stretch be searched like a rising one.
        // Heights 4, 1, -2 give -1, -1, 1: zeros and after both land on the third point, so there
        // is no exact zero, and signChange marks the 1 as nearer than the -2.
        const int direction = y(s) <= y(e) ? 1 : -1; // the way the signs go
        const auto before = [&](std::uint64_t i) { return sign(y(i)) * direction < 0; };
        const auto upTo = [&](std::uint64_t i) { return sign(y(i)) * direction <= 0; };
        const std::uint64_t zeros = firstFalse(s, e + 1, before);
        const std::uint64_t after = firstFalse(zeros, e + 1, upTo);
        if (zeros < after) {
            // For a single zero both calls mark the same point, which stays one entry.
            mark(zeros, landmark::Zero);
            mark(after - 1, landmark::Zero);
        } else if (zeros > s && zeros <= e) {
            signChange(zeros - 1, zeros);
        }
    }

    // The zero lies between a and b: the point nearer it, the left one on a tie.
    void signChange(std::uint64_t a, std::uint64_t b)
    {
        const bool left = std::fabs(y(a)) <= std::fabs(y(b));
        mark(left ? a : b, landmark::NearZero).neighbour = left ? b : a;
    }

    void vertex()
    {
        const std::optional<double> v = m_series.vertexX();
        // The negated comparisons also reject a NaN. Reading x(0) relies on find() having returned
        // early for an empty series.
        if (!v || !(*v >= x(0) - 0.5) || !(*v <= x(m_n - 1) + 0.5))
            return;
        // The nearest point, the left one where two are as near.
        std::uint64_t k = firstFalse(0, m_n, [&](std::uint64_t i) { return x(i) < *v; });
        // k is m_n when the vertex lies right of the last point, so it steps back onto that point.
        // With points at 2 and 3, a vertex at 2.5 is a tie and goes to 2.
        if (k == m_n || (k > 0 && *v - x(k - 1) <= x(k) - *v))
            --k;
        unsigned kinds = x(k) == *v ? landmark::Vertex : landmark::NearVertex;
        const ValueRange all = m_series.yRange(0, m_n - 1);
        // In a flat series every point would be both lowest and highest, so neither is marked.
        if (all.min < all.max) {
            if (y(k) == all.min)
                kinds |= landmark::Lowest;
            if (y(k) == all.max)
                kinds |= landmark::Highest;
        }
        mark(k, kinds);
    }

    const SeriesData &m_series;
    const std::uint64_t m_n;
    std::map<std::uint64_t, Landmark> m_marks;
};

} // namespace

std::vector<Landmark> findLandmarks(const SeriesData &series)
{
    return Finder(series).find();
}

} // namespace vizozeda
