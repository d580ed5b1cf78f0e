// SPDX-License-Identifier: GPL-3.0-or-later
// The software 80-bit type against the CPU's long double (the x87's where the target has it):
// each operation over a ring of operands, so that neither type can fold it away, and the
// chart's y(x) chain. Compare a pair by its ratio, e.g.
//   bench_extended --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "soft_extended.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using vizozeda::SoftExtended;

constexpr std::size_t kRing = 1024; // operands per pass, a power of two

// Positive operands of all kinds of significands, within a few binades of 1.
std::vector<double> operands()
{
    std::vector<double> values;
    std::uint64_t state = 0x5EEDu;
    for (std::size_t i = 0; i < kRing; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        values.push_back(1.0 + static_cast<double>(state >> 11) / 9007199254740992.0 * 7);
    }
    return values;
}

// The ring as T; squared, the values have 64-bit significands that toDouble must round.
template<class T>
std::vector<T> ring(bool squared = false)
{
    std::vector<T> values;
    for (double d : operands())
        values.push_back(squared ? T(d) * T(d) : T(d));
    return values;
}

template<class T, class Op>
void binaryOp(benchmark::State &state, Op op)
{
    const std::vector<T> a = ring<T>();
    std::vector<T> b = ring<T>();
    std::rotate(b.begin(), b.begin() + 1, b.end());
    std::size_t i = 0;
    for (auto _ : state) {
        T r = op(a[i], b[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kRing - 1);
    }
}

template<class T, class Op>
void unaryOp(benchmark::State &state, Op op, bool squared = false)
{
    const std::vector<T> a = ring<T>(squared);
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = op(a[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kRing - 1);
    }
}

template<class T>
void BM_Add(benchmark::State &state)
{
    binaryOp<T>(state, [](T a, T b) { return a + b; });
}
template<class T>
void BM_Sub(benchmark::State &state)
{
    binaryOp<T>(state, [](T a, T b) { return a - b; });
}
template<class T>
void BM_Mul(benchmark::State &state)
{
    binaryOp<T>(state, [](T a, T b) { return a * b; });
}
template<class T>
void BM_Div(benchmark::State &state)
{
    binaryOp<T>(state, [](T a, T b) { return a / b; });
}

void BM_Sqrt_soft(benchmark::State &state)
{
    unaryOp<SoftExtended>(state, [](SoftExtended a) { return sqrt(a); });
}
void BM_Sqrt_long_double(benchmark::State &state)
{
    unaryOp<long double>(state, [](long double a) { return std::sqrt(a); });
}
void BM_ToDouble_soft(benchmark::State &state)
{
    unaryOp<SoftExtended>(
            state, [](SoftExtended a) { return a.toDouble(); }, true);
}
void BM_ToDouble_long_double(benchmark::State &state)
{
    unaryOp<long double>(
            state, [](long double a) { return static_cast<double>(a); }, true);
}

// y = (x*x*A + x*B) + C for consecutive integer x, as the chart's points are made.
template<class T, class FromInt>
void chain(benchmark::State &state, FromInt fromInt)
{
    const T a(-1.25), b(3e5), c(0.1);
    std::int64_t x = -1000000;
    for (auto _ : state) {
        const T X = fromInt(x);
        T y = (X * X * a + X * b) + c;
        benchmark::DoNotOptimize(y);
        if (++x > 1000000)
            x = -1000000;
    }
}
void BM_Chain_soft(benchmark::State &state)
{
    chain<SoftExtended>(state, [](std::int64_t x) { return SoftExtended::fromInt64(x); });
}
void BM_Chain_long_double(benchmark::State &state)
{
    chain<long double>(state, [](std::int64_t x) { return static_cast<long double>(x); });
}

BENCHMARK(BM_Add<SoftExtended>)->Name("BM_Add_soft");
BENCHMARK(BM_Add<long double>)->Name("BM_Add_long_double");
BENCHMARK(BM_Sub<SoftExtended>)->Name("BM_Sub_soft");
BENCHMARK(BM_Sub<long double>)->Name("BM_Sub_long_double");
BENCHMARK(BM_Mul<SoftExtended>)->Name("BM_Mul_soft");
BENCHMARK(BM_Mul<long double>)->Name("BM_Mul_long_double");
BENCHMARK(BM_Div<SoftExtended>)->Name("BM_Div_soft");
BENCHMARK(BM_Div<long double>)->Name("BM_Div_long_double");
BENCHMARK(BM_Sqrt_soft);
BENCHMARK(BM_Sqrt_long_double);
BENCHMARK(BM_ToDouble_soft);
BENCHMARK(BM_ToDouble_long_double);
BENCHMARK(BM_Chain_soft);
BENCHMARK(BM_Chain_long_double);

} // namespace

BENCHMARK_MAIN();
