// SPDX-License-Identifier: GPL-3.0-or-later
// Time from process start to the first painted main window, for the program (startup_probe)
// and for a bare Qt window of the same size and controls (bare_probe), started afresh in
// interleaved rounds so that both see the same machine. Each round prints both times, their
// ratio and the resident memory at the first paint; the counters give the medians. Without a
// display (no DISPLAY, no QT_QPA_PLATFORM) the probes draw offscreen; for numbers as a user
// waits for them run it on an X server with a window manager and the accessibility bus on.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Start
{
    double seconds = -1; // negative when the probe failed
    double residentMiB = 0;
    std::string line; // what the probe wrote
};

// Spawns the probe (with one argument, if given) and times it until its first line, which
// must begin with expected.
Start startOnce(const char *path, const char *argument = nullptr, const char *expected = "painted")
{
    Start result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string probe = path;
    std::string extra = argument ? argument : "";
    char *args[] = { probe.data(), argument ? extra.data() : nullptr, nullptr };

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        line += c;
    const auto painted = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!line.starts_with(expected) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.seconds = std::chrono::duration<double>(painted - start).count();
    result.residentMiB = std::atof(line.c_str() + 7) / 1024.0;
    result.line = line;
    return result;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartUpToFirstPaint(benchmark::State &state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> program, bare, ratio, programMiB, bareMiB;
    std::fprintf(stderr, "round  program ms  bare ms  ratio  program MiB  bare MiB\n");
    for (auto _ : state) {
        // Alternate which one goes first, so neither always finds the caches warmed.
        const bool bareFirst = program.size() % 2 == 1;
        Start b;
        if (bareFirst)
            b = startOnce(BARE_PROBE);
        const Start p = startOnce(STARTUP_PROBE);
        if (!bareFirst)
            b = startOnce(BARE_PROBE);
        if (p.seconds < 0 || b.seconds < 0) {
            state.SkipWithError("a probe did not start or did not paint");
            break;
        }
        state.SetIterationTime(p.seconds);
        program.push_back(p.seconds * 1e3);
        bare.push_back(b.seconds * 1e3);
        ratio.push_back(p.seconds / b.seconds);
        programMiB.push_back(p.residentMiB);
        bareMiB.push_back(b.residentMiB);
        std::fprintf(stderr, "%5zu  %10.1f  %7.1f  %5.2f  %11.1f  %8.1f\n", program.size(),
                     program.back(), bare.back(), ratio.back(), programMiB.back(), bareMiB.back());
    }
    state.counters["program_ms"] = median(program);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(ratio);
    state.counters["program_MiB"] = median(programMiB);
    state.counters["bare_MiB"] = median(bareMiB);
}

// The About box's first showing, from the button's command to the box's first paint, in a
// program that has just painted its main window: the box's pictures are decoded then.
void BM_AboutBoxFirstShowing(benchmark::State &state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        const Start s = startOnce(STARTUP_PROBE, "about", "about ");
        if (s.seconds < 0) {
            state.SkipWithError("the probe did not show the About box");
            break;
        }
        state.SetIterationTime(std::atof(s.line.c_str() + 6) / 1e3);
    }
}

} // namespace

BENCHMARK(BM_StartUpToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(BM_AboutBoxFirstShowing)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(11)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
