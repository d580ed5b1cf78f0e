// SPDX-License-Identifier: GPL-3.0-or-later
// The page of a solution step by step, from a pass's record: a short equation, one with a
// root in its exact forms, coefficients of the most digits and the widest span of exponents
// that still give exact forms, and a typed text of 32000 digits, which gives none.

#include "failure.h"
#include "solution_steps.h"
#include "solving_pass.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

class TextWindow : public vizozeda::SolverWindow
{
public:
    TextWindow(std::string a, std::string b, std::string c)
    {
        using vizozeda::Field;
        m_texts = { { Field::Edit1, std::move(a) },
                    { Field::Edit2, std::move(b) },
                    { Field::Edit3, std::move(c) },
                    { Field::Edit7, "2" },
                    { Field::Edit8, "-4" } };
    }
    std::string text(vizozeda::Field field) const override { return m_texts.at(field); }
    void setText(vizozeda::Field field, const std::string &text) override { m_texts[field] = text; }
    void setCaption(vizozeda::Caption, const std::string &) override { }
    void setVisible(vizozeda::StaticText, bool) override { }
    void clearSeries() override { }
    void addPoints(const vizozeda::ParabolaPoints &) override { }
    void repaintChart() override { }

private:
    std::map<vizozeda::Field, std::string> m_texts;
};

std::string asTyped(std::string_view number)
{
    return std::string(number);
}

void page(benchmark::State &state, const std::string &a, const std::string &b, const std::string &c)
{
    TextWindow window(a, b, c);
    vizozeda::PassRecord record;
    try {
        vizozeda::solvingPass(window, ".", &record);
    } catch (const vizozeda::Failure &failure) {
        state.SkipWithError(failure.message().c_str());
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<vizozeda::Phrase> steps = vizozeda::solutionSteps(record, asTyped);
        lines = steps.size();
        benchmark::DoNotOptimize(steps.data());
    }
    state.counters["lines"] = double(lines);
}

void BM_StepsShort(benchmark::State &state)
{
    page(state, "1", "2", "-3");
}
BENCHMARK(BM_StepsShort);

void BM_StepsRoot(benchmark::State &state)
{
    page(state, "1", "1", "-3");
}
BENCHMARK(BM_StepsRoot);

// 40 digits each, exponents 10^±100 apart: integers of some 1600 bits under the root.
void BM_StepsWidestExact(benchmark::State &state)
{
    page(state, "1.234567890123456789012345678901234567891e-100",
         "-9.876543210987654321098765432109876543217e100",
         "1.234567890123456789012345678901234567891e-100");
}
BENCHMARK(BM_StepsWidestExact);

void BM_StepsLongText(benchmark::State &state)
{
    page(state, "1", std::string(32000, '1') + "e-31990", "-1");
}
BENCHMARK(BM_StepsLongText);

} // namespace

BENCHMARK_MAIN();
