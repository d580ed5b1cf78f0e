// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curve as sound: the points in view played left to right as tones, in about the same
// time whatever their count (sampled evenly), the pitch rising with y over the view's y range
// (logarithmically, from kLowHz to kHighHz), panned left to right with x, a soft noise under
// the tones of points below zero and a short tick at each zero. Pure: what to play, not how.

#include "chart_layout.h"
#include "landmarks.h"
#include "series_data.h"

#include <vector>

namespace vizozeda {

namespace tones {
constexpr double kDuration = 2.5; // seconds, the whole view
constexpr double kStepDuration = 0.15; // seconds, one trace step's point
constexpr double kLowHz = 200;
constexpr double kHighHz = 1600;
constexpr int kMaxTones = 50; // at least 50 ms a tone
} // namespace tones

struct Tone
{
    double start = 0; // seconds from the beginning
    double duration = 0;
    double frequency = 0; // Hz
    double pan = 0; // -1 left .. 1 right
    bool belowZero = false; // played with the noise under it
    bool operator==(const Tone &) const = default;
};

struct Tick
{
    double time = 0;
    double pan = 0;
    bool operator==(const Tick &) const = default;
};

struct CurveSound
{
    std::vector<Tone> tones; // in time order, one after another
    std::vector<Tick> ticks;
    double duration = 0;
};

// The pitch of y in a view's y range, the lowest at its bottom; y outside takes the nearer end.
double toneFrequency(double y, const AxisRange &view);
// The place of x in a view's x range, -1 at its left edge, 1 at its right.
double tonePan(double x, const AxisRange &view);

// The points whose x the view shows; nothing where it shows none. The landmarks place ticks.
CurveSound curveSound(const SeriesData &series, const std::vector<Landmark> &landmarks,
                      const AxisRanges &view);
// One point's tone, as a trace step plays it.
CurveSound pointSound(double x, double y, const AxisRanges &view);

} // namespace vizozeda
