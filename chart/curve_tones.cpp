// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve_tones.h"

#include "series_search.h"

#include <algorithm>
#include <cmath>

namespace vizozeda {

namespace {

using Bound = decltype(AxisRange::lo);

// Where v lies in the range, 0 at lo and 1 at hi, clamped; the middle for an empty range.
double share(double v, const AxisRange &r)
{
    const Bound width = r.hi - r.lo;
    if (!(width > Bound(0)))
        return 0.5;
    const double t = ((Bound(v) - r.lo) / width).toDouble();
    return std::isnan(t) ? 0.5 : std::clamp(t, 0.0, 1.0);
}

} // namespace

double toneFrequency(double y, const AxisRange &view)
{
    return tones::kLowHz * std::pow(tones::kHighHz / tones::kLowHz, share(y, view));
}

double tonePan(double x, const AxisRange &view)
{
    return 2 * share(x, view) - 1;
}

CurveSound curveSound(const SeriesData &series, const std::vector<Landmark> &landmarks,
                      const AxisRanges &view)
{
    CurveSound sound;
    const std::optional<IndexRange> shown = indicesOfX(series, view.x.lo, view.x.hi);
    if (!shown)
        return sound;
    const std::uint64_t span = shown->last - shown->first; // count - 1
    const std::uint64_t count = std::min<std::uint64_t>(span + 1, tones::kMaxTones);
    const double each = tones::kDuration / double(count);
    // Tone j plays the point j/(count - 1) of the way along; the products fit in 64 bits.
    const auto indexOf = [&](std::uint64_t j) {
        return count == 1 ? shown->first : shown->first + span * j / (count - 1);
    };
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t i = indexOf(j);
        const double y = series.y(i);
        sound.tones.push_back({ double(j) * each, each, toneFrequency(y, view.y),
                                tonePan(series.x(i), view.x), y < 0 });
    }
    sound.duration = double(count) * each;
    // A zero sounds where its place along the points falls, in the middle of a tone there.
    for (const Landmark &l : landmarks) {
        if (!(l.kinds & (landmark::Zero | landmark::NearZero)))
            continue;
        const bool exact = l.kinds & landmark::Zero;
        const double at = exact ? double(l.index) : (double(l.index) + double(l.neighbour)) / 2;
        if (at < double(shown->first) || at > double(shown->last))
            continue;
        const double along = span == 0 ? 0 : (at - double(shown->first)) / double(span);
        const double x = series.x(l.index);
        const double zeroX = exact ? x : (x + series.x(l.neighbour)) / 2;
        sound.ticks.push_back({ (along * double(count - 1) + 0.5) * each, tonePan(zeroX, view.x) });
    }
    std::sort(sound.ticks.begin(), sound.ticks.end(),
              [](const Tick &a, const Tick &b) { return a.time < b.time; });
    return sound;
}

CurveSound pointSound(double x, double y, const AxisRanges &view)
{
    CurveSound sound;
    const double pan = tonePan(x, view.x);
    sound.tones.push_back({ 0, tones::kStepDuration, toneFrequency(y, view.y), pan, y < 0 });
    if (y == 0)
        sound.ticks.push_back({ tones::kStepDuration / 2, pan });
    sound.duration = tones::kStepDuration;
    return sound;
}

} // namespace vizozeda
