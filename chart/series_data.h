// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points of a chart series, asked for by index instead of stored one entry per x.
//
// A subclass provides size(), x(i), y(i) and monotoneEnd(i). The drawing relies on two facts
// it cannot check cheaply itself: x never decreases with the index, and y is monotone (either
// way) on every stretch monotoneEnd reports. yRange() is then exact from the stretch ends.

#include "parabola_points.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vizozeda {

struct ValueRange
{
    double min = 0;
    double max = 0;
};

class SeriesData
{
public:
    virtual ~SeriesData() = default;

    virtual std::uint64_t size() const = 0;
    virtual double x(std::uint64_t i) const = 0;
    virtual double y(std::uint64_t i) const = 0;

    // The last index of the monotone stretch that holds i. Stretches partition 0..size()-1, so
    // monotoneEnd(i) + 1 begins the next one.
    virtual std::uint64_t monotoneEnd(std::uint64_t i) const = 0;

    // Smallest and largest y of the points first..last (inclusive, first <= last < size()).
    virtual ValueRange yRange(std::uint64_t first, std::uint64_t last) const;

    // The x at which the curve the points lie on turns (a parabola's vertex), where it has one.
    virtual std::optional<double> vertexX() const { return std::nullopt; }
};

// y = (x^2*A + x*B) + C at consecutive integers, computed on demand.
class ParabolaSeries : public SeriesData
{
public:
    explicit ParabolaSeries(const ParabolaPoints &points);

    std::uint64_t size() const override { return m_points.count; }
    double x(std::uint64_t i) const override { return double(m_points.x(i)); }
    double y(std::uint64_t i) const override { return m_points.y(i); }
    std::uint64_t monotoneEnd(std::uint64_t i) const override;
    // -B / (2A) stored as a double, as the solving pass stores it; none for a line.
    std::optional<double> vertexX() const override { return m_vertexX; }

private:
    ParabolaPoints m_points;
    std::uint64_t m_turn = 0;
    std::optional<double> m_vertexX;
};

// Plain points, kept sorted by x (stable: equal x keep their order).
class PointSeries : public SeriesData
{
public:
    struct Point
    {
        double x = 0;
        double y = 0;
    };
    explicit PointSeries(std::vector<Point> points);

    std::uint64_t size() const override { return m_points.size(); }
    double x(std::uint64_t i) const override { return m_points[i].x; }
    double y(std::uint64_t i) const override { return m_points[i].y; }
    std::uint64_t monotoneEnd(std::uint64_t i) const override;

private:
    std::vector<Point> m_points;
    std::vector<std::uint64_t> m_ends; // last index of each monotone stretch, ascending
};

// The series of a chart: runs of points one after another, in ascending x.
class SeriesChain : public SeriesData
{
public:
    void clear();
    // Inserts the run after every held point whose x is not greater than the run's first x.
    // A run that would interleave with held points is merged point by point.
    void add(std::shared_ptr<const SeriesData> run);

    std::uint64_t size() const override { return m_size; }
    double x(std::uint64_t i) const override;
    double y(std::uint64_t i) const override;
    std::uint64_t monotoneEnd(std::uint64_t i) const override;
    // The vertex of a chain of one run.
    std::optional<double> vertexX() const override;

    // Bounds of all points, absent for an empty series.
    std::optional<ValueRange> xBounds() const;
    std::optional<ValueRange> yBounds() const { return m_yBounds; }

private:
    std::size_t runOf(std::uint64_t i) const;
    void reindex();

    std::vector<std::shared_ptr<const SeriesData>> m_runs;
    std::vector<std::uint64_t> m_starts; // index of each run's first point
    std::uint64_t m_size = 0;
    std::optional<ValueRange> m_yBounds;
};

} // namespace vizozeda
