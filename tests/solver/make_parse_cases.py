#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes parse_cases.inc: decimal texts with the extended value nearest to each (ties to
even, subnormals included) and the double that value is stored as, computed with exact
rational arithmetic, independently of the C++ code and of any C library.

Each row is {text, beyond extended, negative, biased exponent, significand, double overflows,
double}: the extended value as the x87 stores its 80 bits (15-bit exponent with bias 16383,
64-bit significand with its integer bit; exponent 0 for zero and the denormals), so that every
target compares against the same bits. Run it again after changing it: python3
make_parse_cases.py
"""
from fractions import Fraction
import os
import random
import sys

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

MIN_EXPONENT = -16445  # subnormals: significand < 2^63 at this exponent
MAX_EXPONENT = 16320  # the largest finite value is (2^64 - 1) * 2^16320


def nearest_extended(q):
    """(significand, exponent) of the extended value nearest to the rational q >= 0, or None
    beyond the largest finite one."""
    if q == 0:
        return 0, 0
    e = q.numerator.bit_length() - q.denominator.bit_length() - 64
    while q / Fraction(2) ** e >= 2 ** 64:
        e += 1
    while q / Fraction(2) ** e < 2 ** 63:
        e -= 1
    e = max(e, MIN_EXPONENT)
    m = round(q / Fraction(2) ** e)  # Fraction rounding is half to even
    if m == 2 ** 64:
        m, e = 2 ** 63, e + 1
    if e > MAX_EXPONENT:
        return None
    if m == 0:
        e = 0
    return m, e


def to_parts(m, e):
    """(biased exponent, significand) of the value m * 2^e that nearest_extended gives."""
    if m < 2 ** 63:
        assert m == 0 or e == MIN_EXPONENT
        return 0, m
    return e + 63 + 16383, m


def as_integer_and_scale(q):
    """(n, s) with q = n * 10^-s, for a rational whose denominator is a power of two."""
    s = q.denominator.bit_length() - 1
    return q.numerator * 5 ** s, s


def main():
    rng = random.Random(20261223)
    texts = []

    # Hand-picked: the double and extended ranges' ends, subnormals, long texts.
    texts += ["0.1", "2.5", "-2.5", "1e400", "-1e400", "1e4000", "1.8e308", "1e-400",
              "1.7976931348623157e308", "1.7976931348623158e308", "4.9406564584124654e-324",
              "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-4950", "3e-4951",
              "4e-4951", "1.18973149535723176502e4932", "1.18973149535723176508e4932",
              "1.2e4932", "3.64519953188247460252840593361941982e-4951",
              "0.000000000000000000000000000001", "123456789012345678901234567890",
              "1." + "0" * 30 + "1", "9" * 40, "0." + "9" * 40, "3.141592653589793238462643383279"]

    # Random texts of 1 to 40 digits over the whole range.
    for _ in range(300):
        n = rng.randrange(1, 41)
        digits = str(rng.randrange(1, 10)) + "".join(str(rng.randrange(10)) for _ in range(n - 1))
        point = rng.randrange(0, n + 1)
        exp = rng.choice([0, rng.randrange(-30, 30), rng.randrange(-330, 330),
                          rng.randrange(-4960, 4940)])
        sign = "-" if rng.random() < 0.3 else ""
        texts.append(f"{sign}{digits[:point]}.{digits[point:]}e{exp}")

    # Exact halfway points between neighbouring extended values (ties go to the even
    # neighbour) and texts a hair below and above them.
    def halfway(m, e):
        return (Fraction(2 * m + 1) * Fraction(2) ** e) / 2

    ties = [(rng.randrange(2 ** 63, 2 ** 64), rng.randrange(-80, 40)) for _ in range(40)]
    ties += [(rng.randrange(2 ** 63, 2 ** 64), rng.randrange(-1200, 1100)) for _ in range(8)]
    ties += [(2 ** 64 - 1, MAX_EXPONENT), (2 ** 64 - 2, MAX_EXPONENT), (2 ** 63, -1)]
    ties += [(0, MIN_EXPONENT), (1, MIN_EXPONENT), (2 ** 63 - 1, MIN_EXPONENT)]
    for m, e in ties:
        n, scale = as_integer_and_scale(halfway(m, e))
        texts += [f"{n}e-{scale}", f"{n}0001e-{scale + 4}", f"{n - 1}9999e-{scale + 4}"]

    # Texts of at most 19 digits and a power of ten within 10^±19, the ones people type.
    # Among them the only ties are integers n * 10^k whose odd part n * 5^k has 65 bits;
    # an odd n makes one (n + 2 another, n + 1 none).
    for k in range(1, 20):
        low, high = -(-2 ** 64 // 5 ** k), 2 ** 65 // 5 ** k
        n = rng.randrange(low, min(high, 10 ** 19) - 4) | 1
        texts += [f"{n}e{k}", f"{n + 2}e{k}", f"{n + 1}e{k}"]
    texts += ["18446744073709551615", "9223372036854775809e1", "1e19", "9999999999999999999e19",
              "1e-19", "9999999999999999999e-19", "0.1234567890123456789"]
    for _ in range(40):
        n = rng.randrange(1, 20)
        digits = str(rng.randrange(1, 10)) + "".join(str(rng.randrange(10)) for _ in range(n - 1))
        point = rng.randrange(0, n + 1)
        exp = rng.randrange(-19, 20) + (n - point)  # digits x 10^(-19..19)
        texts.append(f"{digits[:point]}.{digits[point:]}e{exp}")

    rows = []
    for t in texts:
        negative = t.startswith("-")
        q = Fraction(t.lstrip("-"))
        nearest = nearest_extended(q)
        if nearest is None:
            rows.append((t, True, negative, 0, 0, False, "0.0"))
            continue
        m, e = nearest
        value = Fraction(m) * Fraction(2) ** e
        try:
            d = float(value)  # correctly rounded, halves to even
            overflow = d == float("inf")
        except OverflowError:
            d, overflow = 0.0, True
        if negative:
            d = -d
        biased, significand = to_parts(m, e)
        rows.append((t, False, negative, biased, significand, overflow,
                     "0.0" if overflow else d.hex()))

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "parse_cases.inc")
    with open(path, "w") as out:
        out.write("// Generated by make_parse_cases.py; do not edit.\n")
        out.write("// {text, beyond extended, negative, biased exponent, significand,"
                  " double overflows, double}\n")
        for t, beyond, negative, biased, m, overflow, d in rows:
            b = lambda v: "true" if v else "false"
            out.write(f'{{ "{t}", {b(beyond)}, {b(negative)}, 0x{biased:04X}, 0x{m:016X}u, '
                      f'{b(overflow)}, {d} }},\n')


if __name__ == "__main__":
    main()
