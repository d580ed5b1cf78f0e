// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The samples of a curve's sound: 16-bit stereo, left and right interleaved. Each tone a sine
// with soft edges (no click where it starts or ends), panned at constant power; a soft, low
// noise under the tones below zero; a tick, a short decaying burst, at each zero.

#include "curve_tones.h"

#include <cstdint>
#include <vector>

namespace vizozeda {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

std::vector<std::int16_t> synthesize(const CurveSound &sound, int sampleRate = kSampleRate);

} // namespace vizozeda
