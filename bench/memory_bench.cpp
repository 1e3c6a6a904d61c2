// Peak memory (the kernel's high-water mark of resident memory) of the executable, headless and
// in an offscreen window, each next to the bare process (--version: the program and its
// libraries, nothing run) in the same run.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// Peak resident memory of a run of the executable in MiB; negative when it failed.
double peakMiB(const std::vector<std::string>& args)
{
    std::vector<std::string> all{VELMORA_GAME_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1.0; // 1: an autopilot run that failed
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using bench_support::TempFolder;

void measure(benchmark::State& state, const std::vector<std::string>& args)
{
    double peak = 0.0, bare = 0.0;
    for (auto _ : state) {
        peak = peakMiB(args);
        bare = peakMiB({"--version"});
        if (peak < 0 || bare < 0) {
            state.SkipWithError("the executable failed");
            return;
        }
    }
    state.counters["peak_MiB"] = peak;
    state.counters["bare_process_MiB"] = bare;
    state.counters["above_bare_MiB"] = peak - bare;
}

/// Headless: the menus' heaviest scene for ten seconds, and a truck level with its trailer driven
/// to the end by the autopilot.
void BM_PeakMemoryHeadlessGarage(benchmark::State& state)
{
    TempFolder dir;
    measure(state, {"--headless", "--scene", "Garage Car", "--frames", "600", "--data-dir", dir.path.string()});
}
BENCHMARK(BM_PeakMemoryHeadlessGarage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryHeadlessLevel(benchmark::State& state)
{
    measure(state, {"--headless", "--autoplay", "--kind", "truck", "--level", "9"});
}
BENCHMARK(BM_PeakMemoryHeadlessLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

/// In a window (SDL's offscreen driver and Mesa's software rasteriser when there is no
/// display): five seconds of the car level and of the car garage, rendered, with a picture at the end.
void BM_PeakMemoryWindowLevel(benchmark::State& state)
{
    TempFolder dir;
    measure(state, {"--headless", "--scene", "CarLevel", "--frames", "300", "--data-dir", dir.path.string(),
                    "--screenshot", (dir.path / "frame.png").string()});
}
BENCHMARK(BM_PeakMemoryWindowLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryWindowGarage(benchmark::State& state)
{
    TempFolder dir;
    measure(state, {"--headless", "--scene", "Garage Car", "--frames", "300", "--data-dir", dir.path.string(),
                    "--screenshot", (dir.path / "frame.png").string()});
}
BENCHMARK(BM_PeakMemoryWindowGarage)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
