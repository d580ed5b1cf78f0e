// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vizozeda {

namespace {

// Turns a list of tones and ticks into samples. The sounds are added up in a buffer of doubles and
// clipped to 16 bits at the very end, so overlapping ones mix. gains() places a sound between left
// and right, and one Noise generator serves the tones below zero, running on from one to the next.
// The levels here are fractions of full scale.
constexpr double kToneLevel = 0.3;
constexpr double kNoiseLevel = 0.35; // about 15 dB under a tone
constexpr double kTickLevel = 0.5;
constexpr double kEdge = 0.005; // seconds of fade at each end of a tone
constexpr double kTickLength = 0.006;
constexpr double kTickHz = 3000;

// Constant power: the sum of the squares of the two gains is 1.
std::pair<double, double> gains(double pan)
{
    // Pan -1 gives angle 0 and gains 1 and 0; pan 0 gives a quarter of pi and about 0.707 on both
    // sides.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    return { std::cos(angle), std::sin(angle) };
}

// The same noise every time, so that the samples are a function of the sound alone.
class Noise
{
public:
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        const double white = double(m_state >> 11) / double(1ull << 53) * 2 - 1;
        m_low += 0.1 * (white - m_low); // one pole: the hiss taken off
        return m_low;
    }

private:
    // Must not be zero: shifts and exclusive ors of zero stay zero.
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
    double m_low = 0;
};

} // namespace

std::vector<std::int16_t> synthesize(const CurveSound &sound, int sampleRate)
{
    const auto frames = static_cast<std::size_t>(std::ceil(sound.duration * sampleRate));
    std::vector<double> mix(frames * kChannels, 0.0);
    const auto add = [&](std::size_t frame, double value, std::pair<double, double> g) {
        mix[frame * kChannels] += value * g.first;
        mix[frame * kChannels + 1] += value * g.second;
    };
    Noise noise;
    for (const Tone &tone : sound.tones) {
        const auto first = static_cast<std::size_t>(std::llround(tone.start * sampleRate));
        const auto length = static_cast<std::size_t>(std::llround(tone.duration * sampleRate));
        const auto g = gains(tone.pan);
        const double step = 2 * std::numbers::pi * tone.frequency / sampleRate;
        // 220.5 frames at 44100. A tone shorter than two edges gets half its length instead, so it
        // rises and falls with no flat part. A length of zero skips the loop, so nothing is
        // divided by it.
        const double edge = std::min(kEdge * sampleRate, length / 2.0);
        for (std::size_t k = 0; k < length && first + k < frames; ++k) {
            const double fade = std::min({ 1.0, (k + 0.5) / edge, (length - k - 0.5) / edge });
            double value = kToneLevel * std::sin(step * double(k));
            if (tone.belowZero)
                value += kNoiseLevel * noise.next();
            add(first + k, value * fade, g);
        }
    }
    for (const Tick &tick : sound.ticks) {
        const auto first = static_cast<std::size_t>(std::llround(tick.time * sampleRate));
        const auto length = static_cast<std::size_t>(kTickLength * sampleRate);
        const auto g = gains(tick.pan);
        for (std::size_t k = 0; k < length && first + k < frames; ++k) {
            const double t = double(k) / sampleRate;
            // The envelope reaches e to the -4, about 0.02 of its start, by the end of the burst.
            add(first + k,
                kTickLevel * std::exp(-t / (kTickLength / 4))
                        * std::sin(2 * std::numbers::pi * kTickHz * t),
                g);
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    // Clamping first keeps a loud overlap within the 16-bit range: a sum of 1.2 becomes 32767.
    std::transform(mix.begin(), mix.end(), samples.begin(), [](double v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    });
    return samples;
}

} // namespace vizozeda
