#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes number_text_cases.inc: values of the 80-bit extended type and their number texts,
computed with exact rational arithmetic, independently of the C++ code under test.

Each row is {negative, biased exponent, significand, text}: the 80 bits of the value as the
x87 stores them (15-bit exponent with bias 16383, 64-bit significand with its integer bit), so
that every target builds the same value from them; the text uses "." as separator. Run it
again after changing it: python3 make_number_text_cases.py
"""
from fractions import Fraction
import math
import os
import random
import sys

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # values down to 2^-16445 have thousands of digits


def nearest_extended(q):
    """The extended value nearest to the positive rational q: (significand, exponent)."""
    e = q.numerator.bit_length() - q.denominator.bit_length() - 64
    while Fraction(2) ** (-e) * q >= 2 ** 64:
        e += 1
    while Fraction(2) ** (-e) * q < 2 ** 63:
        e -= 1
    scaled = q / Fraction(2) ** e
    m = round(scaled)  # Fraction rounding is half to even
    if m == 2 ** 64:
        m, e = 2 ** 63, e + 1
    return m, e


MIN_EXPONENT = -16445  # denormals: significand < 2^63 at this exponent
BIAS = 16383


def to_parts(m, e):
    """(biased exponent, significand) of m * 2^e, an extended value."""
    if m == 0:
        return 0, 0
    while m < 2 ** 63 and e > MIN_EXPONENT:
        m, e = m << 1, e - 1
    while m >= 2 ** 64:
        assert m & 1 == 0, "not an extended value"
        m, e = m >> 1, e + 1
    if m < 2 ** 63:
        assert e == MIN_EXPONENT
        return 0, m
    biased = e + 63 + BIAS
    assert 1 <= biased <= 0x7FFE
    return biased, m


def value_of(biased, m):
    """The exact value of the bits: m * 2^(max(biased, 1) - 16446), pseudo-denormals too."""
    return m, max(biased, 1) - BIAS - 63


def text(negative, m, e):
    q = Fraction(m) * Fraction(2) ** e
    if q == 0:
        return "0"
    # E with 10^(E-1) <= q < 10^E
    big = len(str(q.numerator)) - len(str(q.denominator))
    exp = big
    while q >= Fraction(10) ** exp:
        exp += 1
    while q < Fraction(10) ** (exp - 1):
        exp -= 1
    # 18 significant digits, to nearest, halves to even
    d18 = round(q * Fraction(10) ** (18 - exp))  # half to even
    if d18 == 10 ** 18:
        d18, exp = 10 ** 17, exp + 1
    # then the 16th digit alone rounds the 15th
    d15 = d18 // 1000 + (1 if (d18 // 100) % 10 >= 5 else 0)
    if d15 == 10 ** 15:
        d15, exp = 10 ** 14, exp + 1
    digits = str(d15).rstrip("0")
    sign = "-" if negative else ""
    if -3 <= exp <= 15:
        if exp <= 0:
            return sign + "0." + "0" * (-exp) + digits
        if len(digits) <= exp:
            return sign + digits + "0" * (exp - len(digits))
        return sign + digits[:exp] + "." + digits[exp:]
    rest = "." + digits[1:] if len(digits) > 1 else ""
    return sign + digits[0] + rest + "E" + str(exp - 1)


def main():
    rows = []

    def add_exact(negative, m, e, note):
        biased, significand = to_parts(m, e)
        rows.append((negative, biased, significand, text(negative, m, e), note))

    def add(value, negative=False, note=""):
        m, e = nearest_extended(Fraction(value))
        add_exact(negative, m, e, note)

    # Decimal texts and fractions, each taken to the nearest extended value.
    for s in ["0.5", "1", "100", "2.5", "0.1", "123.456", "1e15", "1e16", "1e20", "1.5e-7",
              "1.5e17", "0.0001", "0.00001", "0.001", "999999999999999", "999999999999999.4",
              "999999999999999.5", "99999999999999.95", "0.000099999999999999995",
              "0.00009999999999999", "1e-4000", "1e4000", "1.7976931348623157e308",
              "1e308", "3.6e308", "4.9406564584124654e-324", "123456789012345678",
              "0.1234567890123455", "0.12345678901234549999", "0.12345678901234545",
              "1.00000000000000049", "9.99999999999999949", "9.9999999999999995",
              "314159265358979.3", "31415926535897.93", "1234567.5", "2e-3"]:
        add(Fraction(s), note=s)
    add(Fraction(1, 3), note="1/3")
    add(Fraction(2, 3), note="2/3")
    add(Fraction(1), negative=True, note="-1")
    add(Fraction(2, 3), negative=True, note="-2/3")
    add(Fraction("1.5e-7"), negative=True, note="-1.5e-7")
    add(Fraction("1e4000"), negative=True, note="-1e4000")
    # Exact integers with a tie at the 18th digit: halves to even decide the 16th digit.
    for n in [1000000000000004995, 1000000000000004985, 1234567890123456785,
              1234567890123456775, 9999999999999994995]:
        add_exact(False, n, 0, str(n))
    # The smallest extended subnormal and the largest finite extended value.
    add_exact(False, 1, MIN_EXPONENT, "2^-16445")
    add_exact(False, 2 ** 64 - 1, 16320, "max")
    add_exact(True, 2 ** 64 - 1, 16320, "-max")
    add_exact(False, 2 ** 63, MIN_EXPONENT, "smallest normal")

    # Denormals with few significant bits, and the largest one.
    for m in [2, 3, 5, 7, 1000, 2 ** 20 + 1, 2 ** 40, 2 ** 62, 2 ** 63 - 1]:
        add_exact(False, m, MIN_EXPONENT, f"denormal {m}")
    add_exact(True, 3, MIN_EXPONENT, "denormal -3")

    # Pseudo-denormals (exponent 0 with the integer bit set): the x87 reads them as the normal
    # value with exponent 1 and the same bits.
    for m in [2 ** 63, 2 ** 63 + 1, 2 ** 64 - 1]:
        me, ee = value_of(0, m)
        rows.append((False, 0, m, text(False, me, ee), "pseudo-denormal"))

    # Exact ties at the 18th digit: m * 2^-s whose expansion m * 5^s / 10^s has 19 significant
    # digits, the last a 5. Only the ties whose 16th to 18th digits are 499 tell in the text.
    tie_rng = random.Random(20261226)
    for s in [1, 2, 3, 7, 12, 20, 27]:
        for _ in range(2):
            lo, hi = -(-10 ** 18 // 5 ** s), min((10 ** 19 - 1) // 5 ** s, 2 ** 64 - 1)
            m = tie_rng.randrange(lo, hi + 1) | 1
            add_exact(tie_rng.random() < 0.3, m, -s, f"tie {m} * 2^-{s}")
    # Of these ties only s = 1 can end in 4995 (4995 is divisible by 5 but not by 25).
    for a in [100000000000000, 123456789012345, 999999999999999]:
        add_exact(False, (a * 10 ** 4 + 4995) // 5, -1, f"tie {a}4995 / 10")
    # Ties among integers with a trailing zero: 19 significant digits, then one zero.
    for d in [1000000000000004995, 1234567890123454995, 2999999999999999995]:
        add_exact(False, d * 10, 0, str(d * 10))

    # The ends of each notation: fixed from 1E-4 up to below 1E15, exponent notation beyond.
    for v in ["0.0001", "0.000123456789012345", "0.0000999999999999999", "0.00009999999999999949",
              "123456789012345.6", "999999999999999.49", "1e15", "1.00000000000001e15",
              "9.99999999999999e-5"]:
        add(Fraction(v), note=v)

    rng = random.Random(20261222)
    for _ in range(120):
        m = rng.randrange(2 ** 63, 2 ** 64)
        e = rng.choice([rng.randrange(-80, 0), rng.randrange(-140, -60),
                        rng.randrange(-30, 40), rng.randrange(-1200, 1100)])
        negative = rng.random() < 0.3
        add_exact(negative, m, e, "random")
    # Over the whole exponent range, denormals included.
    wide_rng = random.Random(20261226)
    for _ in range(40):
        m = wide_rng.randrange(2 ** 63, 2 ** 64)
        add_exact(wide_rng.random() < 0.3, m, wide_rng.randrange(MIN_EXPONENT, 16321), "random")
    for _ in range(10):
        m = wide_rng.randrange(1, 2 ** wide_rng.randrange(1, 64))
        add_exact(False, m, MIN_EXPONENT, "random")

    # Numbers typed with 15 significant digits, read as the nearest double (Python's float is
    # correctly rounded): their text gives the typed digits back.
    from decimal import Decimal
    for _ in range(40):
        digits = str(rng.randrange(10 ** 14, 10 ** 15))
        exp10 = rng.choice([rng.randrange(-6, 18), rng.randrange(-300, 300)])
        typed = f"{digits[0]}.{digits[1:]}e{exp10}"
        negative = rng.random() < 0.3
        fraction, exponent = math.frexp(float(typed))
        m, e = int(fraction * 2 ** 53), exponent - 53  # exact: a double has 53 bits
        shown = text(negative, m, e)
        assert Decimal(shown.lstrip("-").replace("E", "e")) == Decimal(typed), (typed, shown)
        add_exact(negative, m, e, typed)

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "number_text_cases.inc")
    with open(path, "w") as out:
        out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
        out.write("// Generated by make_number_text_cases.py; do not edit.\n")
        out.write("// {negative, biased exponent, significand, text with \".\"}\n")
        for negative, biased, m, t, note in rows:
            comment = f" // {note}" if note != "random" else ""
            sign = "true" if negative else "false"
            out.write(f'{{ {sign}, 0x{biased:04X}, 0x{m:016X}u, "{t}" }},{comment}\n')


if __name__ == "__main__":
    main()
