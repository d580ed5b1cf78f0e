#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes pass_cases.inc: whole solving passes whose results depend on the arithmetic being the
x87's 80-bit extended one, computed with exact rational arithmetic, independently of the C++
code under test.

Every operation of the pass is simulated in the order the pass writes it, each result rounded
to nearest (ties to even) in the format of the arithmetic: the 80-bit extended format (64-bit
significand, 15-bit exponent, denormals, +-inf on overflow), and where the pass stores a value
as a double, once more to binary64. The same pass is also run with IEEE binary128 (113 bits,
15-bit exponent) and with binary64 throughout (53 bits, 11-bit exponent), the arithmetic of
other targets' long double; a case is kept only where one of them gives another outcome, so
that a build with the wrong arithmetic fails these rows.

Run it again after changing it: python3 make_pass_cases.py
"""
from fractions import Fraction
import math
import os
import random
import sys

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

INF = float("inf")
NAN = float("nan")


class Format:
    """A binary floating-point format: precision in bits, least and greatest normal exponent."""

    def __init__(self, name, precision, emin, emax):
        self.name = name
        self.p = precision
        self.emin = emin
        self.emax = emax

    def round(self, q):
        """q (a Fraction, or a float infinity or NaN) rounded to nearest, ties to even."""
        if not isinstance(q, Fraction):
            return q
        if q == 0:
            return Fraction(0)
        a = abs(q)
        e = a.numerator.bit_length() - a.denominator.bit_length()
        if a < Fraction(2) ** e:
            e -= 1
        quantum = Fraction(2) ** (max(e, self.emin) - (self.p - 1))
        m = round(a / quantum)  # half to even
        r = m * quantum
        if r >= Fraction(2) ** (self.emax + 1):
            return INF if q > 0 else -INF
        return r if q > 0 else -r

    # IEEE operations with their special cases; the pass never divides by zero.
    def add(self, x, y):
        if isinstance(x, float) or isinstance(y, float):
            # A finite operand leaves an infinity as it is; inf + -inf is NaN.
            return (x if isinstance(x, float) else 0.0) + (y if isinstance(y, float) else 0.0)
        return self.round(x + y)

    def sub(self, x, y):
        return self.add(x, neg(y))

    def mul(self, x, y):
        if isinstance(x, float) or isinstance(y, float):
            if x == 0 or y == 0 or x != x or y != y:
                return NAN
            return INF if (x > 0) == (y > 0) else -INF
        return self.round(x * y)

    def div(self, x, y):
        if isinstance(x, float) or isinstance(y, float):
            if isinstance(x, float) and isinstance(y, float):
                return NAN
            if isinstance(y, float):
                return NAN if y != y else Fraction(0)
            return x if x != x else (INF if (x > 0) == (y > 0) else -INF)
        assert y != 0
        return self.round(x / y)

    def sqrt(self, x):
        if isinstance(x, float):
            return x if x > 0 else NAN
        if x < 0:
            return NAN
        if x == 0:
            return Fraction(0)
        # floor(sqrt(x * 4^k)) with far more bits than the format; an inexact root is
        # represented by the midpoint above it, which rounds like the true root.
        k = self.p + 10 - (x.numerator.bit_length() - x.denominator.bit_length()) // 2
        scaled = x * Fraction(4) ** k
        s = math.isqrt(scaled.numerator // scaled.denominator)
        exact = Fraction(s * s) == scaled
        root = Fraction(s) if exact else Fraction(2 * s + 1, 2)
        return self.round(root / Fraction(2) ** k)


def neg(x):
    return -x


EXTENDED = Format("extended", 64, -16382, 16383)
BINARY128 = Format("binary128", 113, -16382, 16383)
BINARY64 = Format("binary64", 53, -1022, 1023)

OVERFLOW = "Floating point overflow"


class Failure(Exception):
    pass


def parse(text, separator):
    """textToDouble: the typed value to extended, then stored as a double."""
    t = text.strip(" ").replace(separator, ".")
    ext = EXTENDED.round(Fraction(t))
    assert not isinstance(ext, float), text
    d = BINARY64.round(ext)
    if isinstance(d, float):
        raise Failure(OVERFLOW)
    return d


def store(v):
    """A value stored as a double; beyond the double range it overflows."""
    d = BINARY64.round(v)
    if isinstance(d, float) and d != d:
        return d
    if isinstance(d, float):
        raise Failure(OVERFLOW)
    return d


def number_text(v, separator):
    """The number text: 18 significant digits to nearest, the 16th rounding the 15th,
    trailing zeros off."""
    if isinstance(v, float):
        if v != v:
            return "NAN"
        return "INF" if v > 0 else "-INF"
    if v == 0:
        return "0"
    negative = v < 0
    q = abs(v)
    exp = len(str(q.numerator)) - len(str(q.denominator))
    while q >= Fraction(10) ** exp:
        exp += 1
    while q < Fraction(10) ** (exp - 1):
        exp -= 1
    d18 = round(q * Fraction(10) ** (18 - exp))
    if d18 == 10 ** 18:
        d18, exp = 10 ** 17, exp + 1
    d15 = d18 // 1000 + (1 if (d18 // 100) % 10 >= 5 else 0)
    if d15 == 10 ** 15:
        d15, exp = 10 ** 14, exp + 1
    digits = str(d15).rstrip("0")
    sign = "-" if negative else ""
    if -3 <= exp <= 15:
        if exp <= 0:
            return sign + "0" + separator + "0" * (-exp) + digits
        if len(digits) <= exp:
            return sign + digits + "0" * (exp - len(digits))
        return sign + digits[:exp] + separator + digits[exp:]
    rest = separator + digits[1:] if len(digits) > 1 else ""
    return sign + digits[0] + rest + "E" + str(exp - 1)


def is_inf(v):
    return isinstance(v, float) and v == v


def y_at(f, a, b, c, x):
    """The plot value (x^2*A + x*B) + C in format f, stored as a double (inf kept)."""
    xf = f.round(Fraction(x))
    y = f.add(f.add(f.mul(f.mul(xf, xf), a), f.mul(xf, b)), c)
    return BINARY64.round(y)


def equation_line(a, b, c, sep):
    ta, tb, tc = (number_text(v, sep) for v in (a, b, c))
    line = None
    if a < 0 and b > 0 and c > 0:
        line = (ta, " + " + tb, " + " + tc)
    if a < 0 and b < 0 and c < 0:
        line = (ta, tb, tc)
    if a > 0 and b < 0 and c > 0:
        line = (ta, " " + tb, " + " + tc)
    if a > 0 and b >= 0 and c >= 0:
        line = (ta, " +" + tb, "+ " + tc)
    if a > 0 and b <= 0 and c <= 0:
        line = (ta, tb, tc)
    if a < 0 and b <= 0 and c >= 0:
        line = (ta, tb, "+" + tc)
    if line:
        return line
    return (ta, " + " + tb if b >= 0 else tb, " + " + tc if c >= 0 else tc)


def solving_pass(f, texts, min_x, max_x, sep):
    """The outputs of one pass with arithmetic f: the window's texts, the plot values and the
    failure, as the fake window of the tests records them."""
    out = {"edit4": "old4", "edit5": "old5", "edit6": "old6",
           "labels": ("old5", "old12", "old13"), "ys": [], "failure": ""}
    try:
        a, b, c = (parse(t, sep) for t in texts)
        assert a != 0
        two = Fraction(2)
        xv = store(f.div(neg(b), f.mul(two, a)))
        yv = store(f.add(f.add(f.mul(f.mul(xv, xv), a), f.mul(b, xv)), c))
        out["edit6"] = number_text(xv, sep) + " ; " + number_text(yv, sep)
        out["labels"] = equation_line(a, b, c, sep)
        overflow_at = None
        for x in range(min_x, max_x + 1):
            if is_inf(y_at(f, a, b, c, x)):
                overflow_at = x
                break
        if overflow_at == min_x:
            raise Failure(OVERFLOW)
        d = BINARY64.round(f.sub(f.mul(b, b), f.mul(f.mul(Fraction(4), a), c)))
        if is_inf(d):
            out["ys"] = [y_at(f, a, b, c, min_x)]
            raise Failure(OVERFLOW)
        nan = isinstance(d, float)
        if not nan and d < 0:
            out["edit4"] = out["edit5"] = "Нулей нет!"
        elif not nan and d == 0:
            out["edit4"] = number_text(f.div(neg(b), f.mul(two, a)), sep) + "; 0"
            out["edit5"] = ""
        else:
            root = f.sqrt(d)
            out["edit4"] = number_text(f.div(f.sub(neg(b), root), f.mul(two, a)), sep) + "; 0"
            out["edit5"] = number_text(f.div(f.add(root, neg(b)), f.mul(two, a)), sep) + "; 0"
        end = overflow_at if overflow_at is not None else max_x + 1
        out["ys"] = [y_at(f, a, b, c, x) for x in range(min_x, end)]
        if overflow_at is not None:
            raise Failure(OVERFLOW)
    except Failure as failure:
        out["failure"] = str(failure)
    return out


def same(left, right):
    """Outputs equal, NaN plot values included."""
    def key(out):
        ys = tuple("nan" if isinstance(y, float) and y != y else y for y in out["ys"])
        return (out["failure"], out["edit4"], out["edit5"], out["edit6"], out["labels"], ys)
    return key(left) == key(right)


def decimal_text(rng, lowest, highest, digits=None):
    digits = digits or rng.randrange(1, 18)
    mantissa = str(rng.randrange(10 ** (digits - 1), 10 ** digits))
    sign = "-" if rng.random() < 0.5 else ""
    exp = rng.randrange(lowest, highest + 1)
    body = mantissa[0] + ("." + mantissa[1:] if len(mantissa) > 1 else "")
    return f"{sign}{body}e{exp}"


def double_text(value):
    return repr(float(value))


def candidates(rng):
    """Inputs of several shapes: random, near a double root, cancelling in y(x) or in D, and
    at the ends of the double range where double-exponent arithmetic overflows."""
    shape = rng.randrange(6)
    width = rng.choice([0, 1, 3, 6])
    low = rng.choice([rng.randrange(-20, 20), rng.randrange(-100000, 100000),
                      rng.randrange(-2 ** 31, 2 ** 31 - 7)])
    min_x, max_x = low, low + width
    if shape == 0:  # anything
        texts = [decimal_text(rng, -30, 30) for _ in range(3)]
    elif shape == 1:  # roots nearly together: B^2 close to 4AC
        a = float(decimal_text(rng, -10, 10))
        r = float(decimal_text(rng, -10, 10))
        b = -2 * a * r * (1 + rng.choice([0, 1, -1]) * 2.0 ** -rng.randrange(20, 60))
        c = a * r * r
        texts = [double_text(a), double_text(b), double_text(c)]
    elif shape == 2:  # a tiny A next to a large B: the vertex far out, D about B^2
        a = decimal_text(rng, -300, -100)
        texts = [a, decimal_text(rng, -5, 160), decimal_text(rng, -160, 160)]
    elif shape == 3:  # B and C large and cancelling in y near x = C/B... and in -B -+ sqrt(D)
        b = float(decimal_text(rng, 10, 25))
        x = rng.randrange(-20, 20) or 1
        c = -b * x
        texts = [decimal_text(rng, -3, 3, rng.randrange(1, 4)), double_text(b), double_text(c)]
        min_x, max_x = x - 2, x + 2
    elif shape == 4:  # magnitudes near the ends of the double range
        texts = [decimal_text(rng, -308, 308) for _ in range(3)]
    else:  # a large A and B with small C: a root close to zero
        texts = [decimal_text(rng, 100, 306), decimal_text(rng, 50, 160), decimal_text(rng, -5, 5)]
    return texts, min_x, max_x


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_double(y):
    assert isinstance(y, Fraction)
    return float(y).hex() if y != 0 else "0.0"


def main():
    rng = random.Random(20261226)
    rows = []

    def try_case(texts, min_x, max_x, sep, note, force=False):
        shown = [t.replace(".", sep) for t in texts]
        try:
            expected = solving_pass(EXTENDED, shown, min_x, max_x, sep)
        except AssertionError:
            return False
        if any(isinstance(y, float) for y in expected["ys"]):
            return False
        differs = [f.name for f in (BINARY128, BINARY64)
                   if not same(expected, solving_pass(f, shown, min_x, max_x, sep))]
        if not differs and not force:
            return False
        rows.append((shown, min_x, max_x, sep, expected, differs, note))
        return True

    # The cases of the report that started these rows.
    try_case(["1e306", "1e150", "0"], -2, 2, ".", "second root", True)
    try_case(["-2.5", "-3e20", "-3e20"], -3, 1, ",", "y(-1) is 0", True)
    try_case(["1e-300", "1e5", "0"], -2, 2, ".", "intermediates beyond the double range", True)

    wanted = {"binary128": 40, "binary64": 40}
    found = {"binary128": 0, "binary64": 0}
    trials = 0
    while (found["binary128"] < wanted["binary128"] or found["binary64"] < wanted["binary64"]) \
            and trials < 200000:
        trials += 1
        texts, min_x, max_x = candidates(rng)
        sep = "," if rng.random() < 0.25 else "."
        before = len(rows)
        if not try_case(texts, min_x, max_x, sep, "", False):
            continue
        differs = rows[-1][5]
        # Keep a row for the format it still needs; rows that only repeat a full quota go.
        if not any(found[name] < wanted[name] for name in differs):
            del rows[before:]
            continue
        for name in differs:
            found[name] += 1

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pass_cases.inc")
    with open(path, "w") as out:
        out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
        out.write("// Generated by make_pass_cases.py; do not edit.\n")
        out.write("// {A, B, C, minimum X, maximum X, separator, failure, Edit4, Edit5, Edit6,\n")
        out.write("//  Label5, Label12, Label13, plot values from minimum X on}\n")
        for shown, min_x, max_x, sep, e, differs, note in rows:
            fields = [c_string(t) for t in shown] + [str(min_x), str(max_x), c_string(sep),
                      c_string(e["failure"]), c_string(e["edit4"]), c_string(e["edit5"]),
                      c_string(e["edit6"])] + [c_string(t) for t in e["labels"]]
            ys = "{ " + ", ".join(c_double(y) for y in e["ys"]) + " }"
            comment = "differs in " + " and ".join(differs) if differs else "as in every format"
            if note:
                comment = note + "; " + comment
            out.write("{ " + ", ".join(fields) + ", " + ys + " }, // " + comment + "\n")
    print(f"{len(rows)} rows from {trials} trials: {found}", file=sys.stderr)


if __name__ == "__main__":
    main()
