// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mapping between axis values and device coordinates.
//
// ScaleMap maps the scale interval s1..s2 linearly onto the paint interval p1..p2. It works in
// extended precision, so ranges as wide as the whole double range (whose width overflows a
// double) map without overflow. PixelMapper rounds mapped points to whole device pixels; the
// chart's drawing and any reference drawing must both use it to round identically.

// moc, which reads the headers of the chart's QObjects, cannot parse <concepts>, and needs
// nothing of this type.
#ifndef Q_MOC_RUN
#include "extended.h"
#endif

#include <cmath>

namespace vizozeda {

class ScaleMap
{
public:
    ScaleMap() = default;
    ScaleMap(Extended s1, Extended s2, double p1, double p2) { set(s1, s2, p1, p2); }

    void set(Extended s1, Extended s2, double p1, double p2)
    {
        m_s1 = s1;
        m_s2 = s2;
        m_p1 = p1;
        m_p1Extended = p1;
        m_p2 = p2;
        const Extended width = s2 - s1;
        m_factor = width != 0 ? (Extended(p2) - Extended(p1)) / width : Extended(0);
    }

    Extended s1() const { return m_s1; }
    Extended s2() const { return m_s2; }
    double p1() const { return m_p1; }
    double p2() const { return m_p2; }

    // Monotone in v: every operation is a correctly rounded monotone step.
    Extended transform(Extended v) const { return m_p1Extended + (v - m_s1) * m_factor; }
    Extended invTransform(Extended p) const
    {
        if (m_factor == 0)
            return m_s1;
        return m_s1 + (p - m_p1Extended) / m_factor;
    }

private:
    Extended m_s1 = 0;
    Extended m_s2 = 1;
    double m_p1 = 0;
    double m_p2 = 1;
    Extended m_factor = 1;
    Extended m_p1Extended = 0; // m_p1, converted once rather than per point
};

class PixelMapper
{
public:
    // Far enough outside any device that a clamped point draws like the true one there, and
    // small enough for the rasteriser's fixed-point arithmetic.
    static constexpr int kLimit = 1 << 22;

    PixelMapper() = default;
    PixelMapper(const ScaleMap &xMap, const ScaleMap &yMap)
        : m_xMap(xMap)
        , m_yMap(yMap)
    {
    }

    static int round(Extended v)
    {
        if (!(v > -kLimit)) // also NaN
            return v > 0 ? kLimit : -kLimit;
        if (v > kLimit)
            return kLimit;
        // Rounded in double: exact at these magnitudes, and far cheaper than in 80 bits.
        return static_cast<int>(std::floor(v.toDouble() + 0.5));
    }

    int pixelX(double x) const { return round(m_xMap.transform(x)); }
    int pixelY(double y) const { return round(m_yMap.transform(y)); }

    const ScaleMap &xMap() const { return m_xMap; }
    const ScaleMap &yMap() const { return m_yMap; }

private:
    ScaleMap m_xMap;
    ScaleMap m_yMap;
};

} // namespace vizozeda
