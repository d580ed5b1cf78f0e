// SPDX-License-Identifier: GPL-3.0-or-later
// The software 80-bit type against the x87: on x86, directly against the unit for every pair
// of edge values, a random stream and the program's chains; on every target, against digests
// of the unit's results taken once on x86 (extended_cases.inc, from make_extended_cases).
//
// VIZOZEDA_SOFT_EXTENDED_ROUNDS sets the length of the random stream compared with the unit
// (default 1000000 operand pairs, each through 10 operations, 100000 in a sanitizer build);
// emulators give a smaller one.

#include "extended_cases.h"
#include "soft_extended.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using namespace extended_cases;
using vizozeda::SoftExtended;

#include "extended_cases.inc"

// Sign, exponent and significand in hexadecimal: 1 is "+3FFF:8000000000000000". That is 22
// characters and the terminating zero, so the buffer has room to spare.
std::string hex(const ExtendedParts &p)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c%04X:%016" PRIX64, p.negative ? '-' : '+', p.biasedExponent,
                  p.significand);
    return text;
}

SoftExtended soft(const ExtendedParts &p)
{
    return SoftExtended::fromParts(p);
}

// The exponent is a plain unsigned here, so that sums such as bias - 1074 can be passed without a
// cast.
ExtendedParts bits(bool negative, unsigned exponent, std::uint64_t significand)
{
    return parts(negative, exponent, significand);
}

// Indexed by the operation numbers, so the order must follow BinaryOp and UnaryOp in
// extended_cases.h, and a new operation needs a name here or the loops read past the end.
const char *const kBinaryNames[] = { "+", "-", "*", "/" };
const char *const kUnaryNames[] = { "neg", "sqrt", "fabs", "floor", "ceil", "trunc" };

// Against the digests of the unit's results: the check that runs on every target.
TEST(SoftExtended, MatchesTheX87sDigests)
{
    const Digests d = digests<SoftExtended>();
    const std::vector<ExtendedParts> edges = edgeValues();
    // An ASSERT, because the loop below uses the positions of the edge table to index both sets of
    // digests. With another number of values it would compare unrelated rows or read outside the
    // array.
    ASSERT_EQ(d.binaryRows[0].size(), std::size(kBinaryRows[0]))
            << "the edge table changed; run make_extended_cases again";
    // There is one digest for each operation and left operand, so a failure names the left operand
    // but not the right one. On x86, EveryPairOfEdgeValues names both.
    for (int op = 0; op < BinaryOps; ++op)
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(d.binaryRows[op][i], kBinaryRows[op][i])
                    << hex(edges[i]) << ' ' << kBinaryNames[op] << " the edge values";
    for (int op = 0; op < UnaryOps; ++op)
        EXPECT_EQ(d.unaryOps[op], kUnaryOps[op]) << kUnaryNames[op] << " of the edge values";
    for (int op = 0; op < kAllOps; ++op)
        EXPECT_EQ(d.randomOps[op], kRandomOps[op]) << "random operands, operation " << op;
    // Each of these is a single digest over all its cases: it shows that something differs, not
    // which case.
    EXPECT_EQ(d.comparisons, kComparisons);
    EXPECT_EQ(d.conversions, kConversions);
    EXPECT_EQ(d.chainResults, kChainResults);
}

// Results the x87 gives, written out, so that a failure names the rule that broke.
struct Row
{
    const char *what;
    ExtendedParts result;
    ExtendedParts expected;
};

TEST(SoftExtended, KnownResults)
{
    // The significand of a power of two. The format stores the leading bit explicitly, so it must
    // be set in every normal number.
    constexpr std::uint64_t one = 0x8000000000000000u;
    // The exponent field of 1; a field of bias + n with the significand above is 2^n.
    constexpr unsigned bias = 16383;
    const SoftExtended inf = soft(bits(false, 0x7FFF, one));
    const SoftExtended zero = 0.0;
    // Exponent field 0 and the lowest significand bit: 2^-16445, the step between neighbouring
    // denormals.
    const SoftExtended minDenormal = soft(bits(false, 0, 1));
    const SoftExtended maxFinite = soft(bits(false, 0x7FFE, ~std::uint64_t { 0 }));
    const SoftExtended oneUlpAbove = soft(bits(false, bias, one | 1));
    // 2^-64, half the gap of 2^-63 between 1 and the next extended value. Adding it to 1 or to
    // oneUlpAbove lands exactly between two neighbours, where the even significand must win.
    const SoftExtended halfUlp = soft(bits(false, bias - 64, one));
    // What the x87 gives for an invalid operation whose operands are not NaNs: the sign bit is
    // set, and so are the two top bits of the significand.
    const ExtendedParts defaultNaN = bits(true, 0x7FFF, 0xC000000000000000u);
    // The denormal ties work in units of the smallest one: half a unit lies between 0 and 1 and
    // goes to 0, one and a half lies between 1 and 2 and goes to 2. A signalling NaN is quieted by
    // setting bit 62, which leaves its payload of 1 in place.
    const Row rows[] = {
        { "1 + half a place ties to even", (SoftExtended(1.0) + halfUlp).parts(),
          bits(false, bias, one) },
        { "(1 + 2^-63) + half a place ties to even, up", (oneUlpAbove + halfUlp).parts(),
          bits(false, bias, one | 2) },
        { "x + -x is +0", (SoftExtended(3.0) + SoftExtended(-3.0)).parts(), bits(false, 0, 0) },
        { "-0 + -0 is -0", (SoftExtended(-0.0) + SoftExtended(-0.0)).parts(), bits(true, 0, 0) },
        { "sqrt(-0) is -0", sqrt(SoftExtended(-0.0)).parts(), bits(true, 0, 0) },
        { "inf - inf", (inf - inf).parts(), defaultNaN },
        { "0 * inf", (zero * inf).parts(), defaultNaN },
        { "0 / 0", (zero / zero).parts(), defaultNaN },
        { "inf / inf", (inf / inf).parts(), defaultNaN },
        { "sqrt(-1)", sqrt(SoftExtended(-1.0)).parts(), defaultNaN },
        { "1 / 0", (SoftExtended(1.0) / zero).parts(), bits(false, 0x7FFF, one) },
        { "overflow", (maxFinite * SoftExtended(2.0)).parts(), bits(false, 0x7FFF, one) },
        { "the smallest denormal halved ties to 0", (minDenormal / SoftExtended(2.0)).parts(),
          bits(false, 0, 0) },
        { "three halves of it tie to 2", (minDenormal * SoftExtended(1.5)).parts(),
          bits(false, 0, 2) },
        { "a signalling NaN is quieted",
          (soft(bits(false, 0x7FFF, one | 1)) + SoftExtended(1.0)).parts(),
          bits(false, 0x7FFF, 0xC000000000000001u) },
        { "floor(-0.5)", floor(SoftExtended(-0.5)).parts(), bits(true, bias, one) },
        { "ceil(-0.5) keeps the sign of zero", ceil(SoftExtended(-0.5)).parts(), bits(true, 0, 0) },
        { "trunc(2.75)", trunc(SoftExtended(2.75)).parts(), bits(false, bias + 1, one) },
        { "2^64 - 1 exactly", SoftExtended::fromUint64(~std::uint64_t { 0 }).parts(),
          bits(false, bias + 63, ~std::uint64_t { 0 }) },
        { "-2^63 exactly",
          SoftExtended::fromInt64(std::numeric_limits<std::int64_t>::min()).parts(),
          bits(true, bias + 63, one) },
        { "the smallest subnormal double", SoftExtended(5e-324).parts(),
          bits(false, bias - 1074, one) },
    };
    // Compared as text so that a failure prints readable encodings.
    for (const Row &row : rows)
        EXPECT_EQ(hex(row.result), hex(row.expected)) << row.what;

    // 2^-1075 is half the smallest subnormal double, so it ties to the even 0. With one more bit
    // in the significand it is past the tie and rounds up to 5e-324.
    EXPECT_EQ(soft(bits(false, bias - 1075, one)).toDouble(), 0.0) << "a tie below the subnormals";
    EXPECT_EQ(soft(bits(false, bias - 1075, one | 1)).toDouble(), 5e-324);
    // A double keeps the top 53 of the 64 bits. Here the 11 dropped bits are 0x400, exactly half,
    // and the kept bits are all ones, so the tie goes up to 2^1024, which is infinity. In the next
    // check they are 0x3FF, just under half, and the result stays at the largest double.
    EXPECT_EQ(soft(bits(false, bias + 1023, 0xFFFFFFFFFFFFFC00u)).toDouble(),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(soft(bits(false, bias + 1023, 0xFFFFFFFFFFFFFBFFu)).toDouble(),
              std::numeric_limits<double>::max());
    // The conversion cuts towards zero; rounding down would give -3.
    EXPECT_EQ(SoftExtended(-2.75).toInt64(), -2);
    EXPECT_TRUE(SoftExtended(-0.0) == SoftExtended(0.0));
    // A NaN is unequal even to itself, and both < and >= are false for it, so neither may be
    // computed as the negation of the other.
    const SoftExtended nan = soft(defaultNaN);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < SoftExtended(1.0) || nan >= SoftExtended(1.0));
    EXPECT_TRUE(soft(bits(true, 0x7FFF, one)) < -maxFinite);
}

#if VIZOZEDA_TEST_HAS_X87

// Runs the same operands through SoftExtended and the unit itself. GoogleTest makes a new object
// for each test, so the failure count starts at 0 each time.
class AgainstTheX87 : public ::testing::Test
{
protected:
    // The unit's rounding depends on its control word, so it is set before each test computes
    // anything, as make_extended_cases does before taking the digests.
    void SetUp() override { setControlWord(); }

    // Reports at most a few differences of each kind, with their operands.
    void expectSame(const char *what, const ExtendedParts &a, const ExtendedParts *b,
                    const ExtendedParts &softResult, const ExtendedParts &realResult)
    {
        // The encodings are compared, not the values: NaNs can match, and zeros of different sign
        // do not.
        if (softResult == realResult)
            return;
        // Counting goes on after the messages stop at 20, so the check at the end of a test can
        // show the total. The callers' own comparisons add to the same count.
        ++m_failures;
        if (m_failures <= 20)
            ADD_FAILURE() << what << ' ' << hex(a) << (b ? " , " + hex(*b) : std::string())
                          << ": soft " << hex(softResult) << ", x87 " << hex(realResult);
    }

    void checkPair(const ExtendedParts &a, const ExtendedParts &b)
    {
        for (int op = 0; op < BinaryOps; ++op) {
            const auto o = static_cast<BinaryOp>(op);
            expectSame(kBinaryNames[op], a, &b, binary(o, soft(a), soft(b)).parts(),
                       binary(o, RealX87::fromParts(a), RealX87::fromParts(b)).parts());
        }
    }

    // There is no second operand, so expectSame gets a null pointer and prints just one.
    void checkOne(const ExtendedParts &a)
    {
        for (int op = 0; op < UnaryOps; ++op) {
            const auto o = static_cast<UnaryOp>(op);
            expectSame(kUnaryNames[op], a, nullptr, unary(o, soft(a)).parts(),
                       unary(o, RealX87::fromParts(a)).parts());
        }
    }

    int m_failures = 0;
};

TEST_F(AgainstTheX87, EveryPairOfEdgeValues)
{
    const std::vector<ExtendedParts> edges = edgeValues();
    for (const ExtendedParts &a : edges) {
        checkOne(a);
        // The inner loop runs over the whole table again, so both orders of a pair are tried, as -
        // and / need, and each value also meets itself.
        for (const ExtendedParts &b : edges) {
            checkPair(a, b);
            const unsigned softCompare = compare(soft(a), soft(b));
            const unsigned realCompare = compare(RealX87::fromParts(a), RealX87::fromParts(b));
            // The count is raised only after a mismatch, because && stops at the first false part.
            if (softCompare != realCompare && ++m_failures <= 20)
                ADD_FAILURE() << "comparisons of " << hex(a) << " , " << hex(b) << ": soft "
                              << softCompare << ", x87 " << realCompare;
        }
    }
    EXPECT_EQ(m_failures, 0);
}

TEST_F(AgainstTheX87, ConversionsOfEdgeValues)
{
    std::vector<double> doubles = { 0.0,
                                    -0.0,
                                    5e-324,
                                    -5e-324,
                                    2.2250738585072009e-308,
                                    2.2250738585072014e-308,
                                    1.7976931348623157e308,
                                    0.1,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    -std::numeric_limits<double>::signaling_NaN() };
    for (const ExtendedParts &a : edgeValues()) {
        const SoftExtended s = soft(a);
        const RealX87 r = RealX87::fromParts(a);
        EXPECT_EQ(classify(s), classify(r)) << "classification of " << hex(a);
        const double sd = s.toDouble(), rd = r.toDouble();
        // Compared by bits, since a NaN would differ from itself and -0 would pass for 0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sd), std::bit_cast<std::uint64_t>(rd))
                << "toDouble of " << hex(a);
        // Each double the unit rounded to is kept, so the last loop also converts these back to
        // extended.
        doubles.push_back(rd);
        if (inInt64Range(r)) {
            EXPECT_EQ(s.toInt64(), r.toInt64()) << "toInt64 of " << hex(a);
            const std::int64_t i = r.toInt64();
            EXPECT_EQ(SoftExtended::fromInt64(i).parts(), RealX87::fromInt64(i).parts()) << i;
            // The same bits read as unsigned: a negative i gives a value of 2^63 or more, for
            // example -1 becomes 2^64 - 1.
            EXPECT_EQ(SoftExtended::fromUint64(static_cast<std::uint64_t>(i)).parts(),
                      RealX87::fromUint64(static_cast<std::uint64_t>(i)).parts())
                    << i;
        }
    }
    for (double d : doubles)
        EXPECT_EQ(SoftExtended(d).parts(), RealX87(d).parts()) << "from the double " << d;
}

int rounds()
{
    const char *text = std::getenv("VIZOZEDA_SOFT_EXTENDED_ROUNDS");
    // atoi gives 0 for text that is not a number, and then no random rounds run; the fixed chains
    // still do.
    if (text)
        return std::atoi(text);
#if defined(__SANITIZE_ADDRESS__)
    return 100000;
#else
    return 1000000;
#endif
}

TEST_F(AgainstTheX87, RandomOperands)
{
    // A fixed seed, so a failure comes back on the next run. All draws below share this stream, so
    // adding or moving one changes the operands of later rounds.
    Random random { 0x87u };
    const int n = rounds();
    for (int round = 0; round < n && m_failures < 20; ++round) {
        const ExtendedParts a = random.operand();
        const ExtendedParts b = random.near(a);
        checkPair(a, b);
        checkOne(a);
        // Any 64 bits are a double, so NaNs, infinities and subnormals can turn up as well.
        const double d = std::bit_cast<double>(random.next());
        if (SoftExtended(d).parts() != RealX87(d).parts() && ++m_failures <= 20)
            ADD_FAILURE() << "from the double " << d;
        const double sd = soft(a).toDouble(), rd = RealX87::fromParts(a).toDouble();
        if (std::bit_cast<std::uint64_t>(sd) != std::bit_cast<std::uint64_t>(rd)
            && ++m_failures <= 20)
            ADD_FAILURE() << "toDouble of " << hex(a) << ": soft " << sd << ", x87 " << rd;
        const RealX87 ra = RealX87::fromParts(a), rb = RealX87::fromParts(b);
        if ((compare(soft(a), soft(b)) != compare(ra, rb) || classify(soft(a)) != classify(ra))
            && ++m_failures <= 20)
            ADD_FAILURE() << "comparisons of " << hex(a) << " , " << hex(b);
        if (inInt64Range(ra) && soft(a).toInt64() != ra.toInt64() && ++m_failures <= 20)
            ADD_FAILURE() << "toInt64 of " << hex(a);
        const std::uint64_t r = random.next();
        // A shift of at least 1 leaves at most 63 bits, so the value is not negative and can be
        // negated without overflow. The varying shift gives integers of many lengths. The lowest
        // bit, which picks the sign below, is always shifted out, so sign and size do not depend
        // on each other.
        const auto magnitude = static_cast<std::int64_t>(r >> (1 + random.below(63)));
        const std::int64_t i = (r & 1) ? -magnitude : magnitude;
        if (SoftExtended::fromInt64(i).parts() != RealX87::fromInt64(i).parts()
            && ++m_failures <= 20)
            ADD_FAILURE() << "from the integer " << i;
    }
    EXPECT_EQ(m_failures, 0);
}

TEST_F(AgainstTheX87, TheProgramsChains)
{
    Random random { 0xC4A1u };
    std::vector<ChainCase> cases = fixedChains();
    // A tenth of the rounds: the default of 1000000 gives 100000 random chains after the fixed
    // ones.
    const int n = rounds() / 10;
    for (int round = 0; round < n; ++round) {
        ChainCase c;
        chainOperands(random, c.x, c.a, c.b, c.c);
        cases.push_back(c);
    }
    for (const ChainCase &c : cases) {
        const auto softSteps = chains<SoftExtended>(c.x, c.a, c.b, c.c);
        const auto realSteps = chains<RealX87>(c.x, c.a, c.b, c.c);
        // The steps are compared one by one, so the lowest step number reported for a case shows
        // where the two calculations first part.
        for (std::size_t i = 0; i < softSteps.size(); ++i) {
            if (softSteps[i] != realSteps[i] && ++m_failures <= 20)
                ADD_FAILURE() << "x=" << c.x << " A=" << c.a << " B=" << c.b << " C=" << c.c
                              << " step " << i << ": soft " << hex(softSteps[i]) << ", x87 "
                              << hex(realSteps[i]);
        }
        // Checked after a whole case, so the case that reaches 20 is still compared to its last
        // step.
        if (m_failures >= 20)
            break;
    }
    EXPECT_EQ(m_failures, 0);
}

#endif

} // namespace
