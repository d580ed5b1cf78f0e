// SPDX-License-Identifier: GPL-3.0-or-later
// The solving pass over ranges of growing width (its cost must not grow with the range),
// the number texts per call, and both decimal conversions with and without their fast paths.

#include "decimal_digits.h"
#include "failure.h"
#include "nearest_extended.h"
#include "number_text.h"
#include "parse_number.h"
#include "solving_pass.h"

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A window that keeps texts and counts points, as cheaply as possible.
class CountingWindow : public vizozeda::SolverWindow
{
public:
    CountingWindow(const char *minX, const char *maxX)
    {
        using vizozeda::Field;
        m_texts = { { Field::Edit1, "-1" },
                    { Field::Edit2, "-2" },
                    { Field::Edit3, "3" },
                    { Field::Edit7, maxX },
                    { Field::Edit8, minX } };
    }
    std::string text(vizozeda::Field field) const override { return m_texts.at(field); }
    void setText(vizozeda::Field field, const std::string &text) override { m_texts[field] = text; }
    void setCaption(vizozeda::Caption, const std::string &caption) override
    {
        benchmark::DoNotOptimize(caption.data());
    }
    void setVisible(vizozeda::StaticText, bool) override { }
    void clearSeries() override { m_points = 0; }
    void addPoints(const vizozeda::ParabolaPoints &points) override { m_points += points.count; }
    void repaintChart() override { }

    std::uint64_t m_points = 0;

private:
    std::map<vizozeda::Field, std::string> m_texts;
};

void passOver(benchmark::State &state, const char *minX, const char *maxX, std::uint64_t expected)
{
    CountingWindow window(minX, maxX);
    for (auto _ : state) {
        vizozeda::solvingPass(window, ".");
        benchmark::DoNotOptimize(window.m_points);
    }
    if (window.m_points != expected)
        state.SkipWithError("wrong number of points");
}

void BM_PassDefaultRange(benchmark::State &state)
{
    passOver(state, "-4", "2", 7);
}
BENCHMARK(BM_PassDefaultRange);

void BM_PassMillionPoints(benchmark::State &state)
{
    passOver(state, "-500000", "499999", 1000000);
}
BENCHMARK(BM_PassMillionPoints);

void BM_PassFullRange(benchmark::State &state)
{
    passOver(state, "-2147483648", "2147483647", std::uint64_t(1) << 32);
}
BENCHMARK(BM_PassFullRange);

// The overflow search at its most expensive: a boundary found by bisection over 2^31 points.
void BM_PassFullRangeOverflowInside(benchmark::State &state)
{
    CountingWindow window("0", "2147483647");
    window.setText(vizozeda::Field::Edit1, "1e290");
    window.setText(vizozeda::Field::Edit2, "0");
    window.setText(vizozeda::Field::Edit3, "0");
    for (auto _ : state) {
        try {
            vizozeda::solvingPass(window, ".");
        } catch (const vizozeda::Failure &) {
        }
        benchmark::DoNotOptimize(window.m_points);
    }
}
BENCHMARK(BM_PassFullRangeOverflowInside);

// One value per run: the digits of values far outside the double range cost much more. The
// values are the nearest extended ones, alike on every target.
vizozeda::Extended benchValue(int index)
{
    if (index == 0)
        return vizozeda::textToExtended("2", ".") / vizozeda::textToExtended("3", ".");
    const char *texts[] = { "-1.5e-7", "123456.789", "1e300", "1e4000", "1e-4900" };
    return vizozeda::textToExtended(texts[index - 1], ".");
}

void BM_NumberText(benchmark::State &state)
{
    const vizozeda::Extended value = benchValue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = vizozeda::numberText(value, ".");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(vizozeda::numberText(value, "."));
}
BENCHMARK(BM_NumberText)->DenseRange(0, 5);

// The digits with the 128-bit fast path and by the general arithmetic alone, as the targets
// without 128-bit integers make them for every value: what the fast path saves.
template<vizozeda::DecimalDigits (*digitsOf)(vizozeda::Extended)>
void digits(benchmark::State &state)
{
    const vizozeda::Extended value = benchValue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vizozeda::DecimalDigits digits = digitsOf(value);
        benchmark::DoNotOptimize(digits.digits.data());
    }
}
BENCHMARK(digits<vizozeda::decimalDigits>)->Name("BM_DecimalDigits")->DenseRange(0, 5);
BENCHMARK(digits<vizozeda::decimalDigitsWithoutFastPath>)
        ->Name("BM_DecimalDigitsGeneral")
        ->DenseRange(0, 5);

// Decimal to the nearest extended value, with the fast path and without: a power of ten the
// chart's scales ask for, typed coefficients, and values beyond the fast path's reach.
struct NearestCase
{
    const char *digits;
    int exponent;
};
constexpr NearestCase kNearestCases[] = {
    { "1", -11 }, // 1E-12
    { "15", -6 }, // 1.5E-7
    { "123456789", 6 }, // 123456.789
    { "314159265358979", 1 }, // 3.14159265358979
    { "1", 301 }, // 1E300
    { "1", 4001 }, // 1E4000
};

template<std::optional<vizozeda::Extended> (*convert)(std::string_view, int)>
void nearest(benchmark::State &state)
{
    const NearestCase c = kNearestCases[state.range(0)];
    for (auto _ : state) {
        std::optional<vizozeda::Extended> value = convert(c.digits, c.exponent);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(nearest<vizozeda::nearestExtended>)->Name("BM_NearestExtended")->DenseRange(0, 5);
BENCHMARK(nearest<vizozeda::nearestExtendedWithoutFastPath>)
        ->Name("BM_NearestExtendedGeneral")
        ->DenseRange(0, 5);

void BM_TextToDouble(benchmark::State &state)
{
    const char *texts[] = { "-1", "0.333333333333333", "1.5E-7", "  123456.789  " };
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vizozeda::textToDouble(texts[i++ & 3], "."));
}
BENCHMARK(BM_TextToDouble);

void BM_TextToInteger(benchmark::State &state)
{
    const char *texts[] = { "-4", "2147483647", "$7FFFFFFF", "  -123456" };
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vizozeda::textToInteger(texts[i++ & 3]));
}
BENCHMARK(BM_TextToInteger);

} // namespace

BENCHMARK_MAIN();
