#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a recording of the program's sound: 16-bit little-endian stereo at 44,100 Hz.

It must hold the start-up curve played by Alt+P (seven tones in 2.5 s, the pitches of
y = -5 0 3 4 3 0 -5 over the view's y range -5..4 from 200 to 1,600 Hz logarithmically,
panned from the left to the right, a noise under the two below zero, a tick at the zeros),
then a trace step's one tone: x = -4, y = -5, 0.15 s at 200 Hz on the left.
Usage: sound_check.py RECORDING.raw
"""
import math
import struct
import sys

RATE = 44100
WINDOW = RATE // 100  # 10 ms


def fail(message):
    print("sound_check: " + message, file=sys.stderr)
    sys.exit(1)


def frames(path):
    data = open(path, "rb").read()
    count = len(data) // 4
    values = struct.unpack("<%dh" % (2 * count), data[: 4 * count])
    return values[0::2], values[1::2]


def regions(left, right):
    """The stretches with sound, as (first, end) frames; gaps shorter than 30 ms joined."""
    loud = []
    for start in range(0, len(left) - WINDOW, WINDOW):
        energy = sum(left[i] ** 2 + right[i] ** 2 for i in range(start, start + WINDOW, 4))
        loud.append(energy / (WINDOW / 4) > 200.0 ** 2)
    found = []
    for k, on in enumerate(loud):
        if not on:
            continue
        if found and k * WINDOW - found[-1][1] <= 3 * WINDOW:
            found[-1][1] = (k + 1) * WINDOW
        else:
            found.append([k * WINDOW, (k + 1) * WINDOW])
    return found


def fades(left, right, start, end):
    """The instants within start..end where the sound falls near silence for a moment, as
    between two tones: the middles of the runs of quiet 3 ms windows, 1 ms apart. A window
    that long holds half a period of the lowest tone, so no tone's own crossing of zero is
    quiet in it."""
    step, width = RATE // 1000, 3 * RATE // 1000
    levels = [sum(left[i] ** 2 + right[i] ** 2 for i in range(k, k + width))
              for k in range(start, end - width, step)]
    loud = sorted(levels)[len(levels) // 2]
    joins, run = [], []
    for n, level in enumerate(levels):
        if level < loud * 0.1:
            run.append(n)
        elif run:
            if run[0] > 0:  # not the sound's own start
                joins.append(start + (run[0] + run[-1]) * step // 2 + width // 2)
            run = []
    return joins


def pitch(samples):
    """The fundamental, 180..1800 Hz, by YIN's cumulative mean normalised difference: the
    first lag whose difference falls below a threshold, so that no multiple of the period
    is taken for it."""
    longest = RATE // 180
    n = len(samples) - longest
    diffs = [0.0]
    for lag in range(1, longest):
        diffs.append(sum((samples[i] - samples[i + lag]) ** 2 for i in range(0, n, 2)))
    running = 0.0
    normalised = [1.0]
    for lag in range(1, longest):
        running += diffs[lag]
        normalised.append(diffs[lag] * lag / running if running else 1.0)
    shortest = RATE // 1800
    lag = min(range(shortest, longest), key=lambda t: normalised[t])
    for t in range(shortest, longest - 1):
        if normalised[t] < 0.15:
            while t + 1 < longest and normalised[t + 1] < normalised[t]:
                t += 1
            lag = t
            break
    # Between whole lags, by the parabola through the neighbouring values.
    a, b, c = normalised[lag - 1], normalised[lag], normalised[min(lag + 1, longest - 1)]
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
    return RATE / (lag + shift)


def energy(samples):
    return sum(s * s for s in samples) / max(1, len(samples))


def roughness(samples):
    """The share of energy in the sample-to-sample differences."""
    d = [samples[i] - samples[i - 1] for i in range(1, len(samples))]
    return energy(d) / max(1.0, energy(samples))


def main():
    left, right = frames(sys.argv[1])
    found = regions(left, right)
    print("sound_check: sounds at " + ", ".join(
        "%.3f s for %.3f s" % (a / RATE, (b - a) / RATE) for a, b in found))
    if len(found) < 2:
        fail("expected the curve and a step, found %d sounds" % len(found))
    (start, end), (step_start, step_end) = found[0], found[1]
    if abs((end - start) / RATE - 2.5) > 0.08:
        fail("the curve lasts %.3f s, not 2.5 s" % ((end - start) / RATE))
    if abs((step_end - step_start) / RATE - 0.15) > 0.04:
        fail("the step's tone lasts %.3f s, not 0.15 s" % ((step_end - step_start) / RATE))

    # A recording may miss the first milliseconds, until the monitor's stream runs, and under
    # Wine the last milliseconds of a sound may come late or not at all: the tones are placed
    # by the silent instants between them, where each fades out and the next in, and the
    # step's tone back from its end.
    ys = [-5, 0, 3, 4, 3, 0, -5]
    each = 2.5 * RATE / 7
    # The six joins, one tone apart, among whatever else falls quiet (a gap in a recording).
    # Of several such runs, the one that puts the curve's ends nearest the sound's.
    found = fades(left, right, start, end)
    joins, misfit = [], None
    for first in found:
        chain = [min(found, key=lambda j: abs(j - (first + k * each))) for k in range(6)]
        chain = [j for k, j in enumerate(chain) if abs(j - (first + k * each)) <= RATE // 100]
        if len(chain) < 6:
            continue
        off = abs(chain[0] - each - start) + abs(chain[-1] + each - end)
        if misfit is None or off < misfit:
            joins, misfit = chain, off
    if len(joins) != 6:
        fail("the curve's tones do not join every %.3f s: quiet at %s"
             % (each / RATE, ", ".join("%.3f" % (j / RATE) for j in found)))
    start = joins[0] - each
    step_start = step_end - int(0.15 * RATE)
    failures = []
    for j, y in enumerate(ys):
        a = int(start + each * (j + 0.3))
        b = int(start + each * (j + 0.7))
        mono = [left[i] + right[i] for i in range(a, b)]
        expected = 200 * 8 ** ((y + 5) / 9)
        got = pitch(mono)
        l, r = energy(left[a:b]), energy(right[a:b])
        print("sound_check: tone %d: %.1f Hz (expected %.1f), left %.0f, right %.0f"
              % (j + 1, got, expected, l, r))
        if abs(got - expected) > expected * 0.03:
            failures.append("tone %d at %.1f Hz, not %.1f" % (j + 1, got, expected))
        if j == 0 and not l > 100 * r:
            failures.append("the first tone is not on the left")
        if j == 6 and not r > 100 * l:
            failures.append("the last tone is not on the right")
        if j == 3 and not 0.8 < l / max(r, 1) < 1.25:
            failures.append("the middle tone is not in the middle")
        if y < 0:
            pure = (2 * math.sin(math.pi * expected / RATE)) ** 2
            if roughness(mono) < 2 * pure:
                failures.append("no noise under tone %d, below zero" % (j + 1))
    # The ticks at the zeros, x = -3 and x = 1: a sharp burst in the middle of their tones,
    # steeper than the tone around it.
    def steepest(a, b):
        return max(abs(left[i] - left[i - 1]) + abs(right[i] - right[i - 1]) for i in range(a, b))
    for j in (1, 5):
        middle = int(start + each * (j + 0.5))
        burst = steepest(middle - RATE // 200, middle + RATE // 100)
        calm = steepest(int(start + each * (j + 0.2)), int(start + each * (j + 0.3)))
        print("sound_check: tone %d: steepest %d at its zero, %d before" % (j + 1, burst, calm))
        if not burst > 3 * calm:
            failures.append("no tick at the zero of tone %d" % (j + 1))
    mono = [left[i] + right[i] for i in range(step_start + 1000, step_end - 1000)]
    got = pitch(mono)
    print("sound_check: the step's tone: %.1f Hz" % got)
    if abs(got - 200) > 6:
        failures.append("the step's tone at %.1f Hz, not 200" % got)
    if not energy(left[step_start:step_end]) > 100 * energy(right[step_start:step_end]):
        failures.append("the step's tone is not on the left")
    if failures:
        fail("; ".join(failures))
    print("sound_check: the pitches, pans, noise and ticks are the curve's")


main()
