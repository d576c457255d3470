// Times whole processes: each command runs in turn, alternating (A B A B ...), so that the
// machine's load falls on all of them alike. For each it prints the median, lowest and
// highest wall time from fork to exit, the CPU time, and the peak resident memory the
// kernel measured (ru_maxrss); then the ratio of every command's medians to the first's.
//
//   bench_process [--runs N] [--warmup N] NAME 'PROGRAM ARGS...' [NAME 'PROGRAM ARGS...']...
//
// A command is split at spaces (no quoting; no shell in between, whose start would count).
// A run that exits with a status other than 0 stops the program with that run's status.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    double wall = 0, cpu = 0, peakMiB = 0;
};

struct Command {
    std::string name;
    std::vector<std::string> argv;
    std::vector<Sample> samples;
};

int Run(const Command& c, Sample& out) {
    std::vector<char*> args;
    for (const auto& a : c.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) < 0) {
        std::perror("wait4");
        return 1;
    }
    const auto end = std::chrono::steady_clock::now();
    out.wall = std::chrono::duration<double>(end - start).count();
    out.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
              static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    out.peakMiB = static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
    if (!WIFEXITED(status)) return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WEXITSTATUS(status);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
std::vector<double> Pick(const std::vector<Sample>& s, F f) {
    std::vector<double> out;
    for (const Sample& x : s) out.push_back(f(x));
    return out;
}

double LoadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15, warmup = 2;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (i + 1 < argc) {
            Command c;
            c.name = argv[i];
            std::istringstream words(argv[++i]);
            for (std::string w; words >> w;) c.argv.push_back(w);
            if (c.argv.empty()) {
                std::fprintf(stderr, "bench_process: %s: empty command\n", c.name.c_str());
                return 2;
            }
            commands.push_back(std::move(c));
        } else {
            std::fprintf(stderr, "usage: bench_process [--runs N] [--warmup N] NAME 'PROGRAM ARGS...' ...\n");
            return 2;
        }
    }
    if (commands.empty()) {
        std::fprintf(stderr, "usage: bench_process [--runs N] [--warmup N] NAME 'PROGRAM ARGS...' ...\n");
        return 2;
    }
    const double loadBefore = LoadAverage();
    // The first runs fill the page cache and are not counted.
    for (int r = 0; r < warmup + runs; ++r)
        for (Command& c : commands) {
            Sample s;
            if (const int status = Run(c, s); status != 0) {
                std::fprintf(stderr, "bench_process: %s exited with %d\n", c.name.c_str(), status);
                return status;
            }
            if (r >= warmup) c.samples.push_back(s);
        }
    std::printf("%d runs each, alternating, after %d not counted; load average %.1f before, %.1f after\n", runs, warmup,
                loadBefore, LoadAverage());
    std::printf("%-12s %12s %10s %10s %12s %14s\n", "command", "median ms", "min ms", "max ms", "cpu ms (med)",
                "peak RSS MiB");
    for (const Command& c : commands) {
        const auto wall = Pick(c.samples, [](const Sample& s) { return s.wall * 1e3; });
        const auto cpu = Pick(c.samples, [](const Sample& s) { return s.cpu * 1e3; });
        const auto peak = Pick(c.samples, [](const Sample& s) { return s.peakMiB; });
        std::printf("%-12s %12.1f %10.1f %10.1f %12.1f %14.1f\n", c.name.c_str(), Median(wall),
                    *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()), Median(cpu),
                    Median(peak));
    }
    const auto base = Pick(commands.front().samples, [](const Sample& s) { return s.wall; });
    const auto basePeak = Pick(commands.front().samples, [](const Sample& s) { return s.peakMiB; });
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const auto wall = Pick(commands[i].samples, [](const Sample& s) { return s.wall; });
        const auto peak = Pick(commands[i].samples, [](const Sample& s) { return s.peakMiB; });
        std::printf("%s / %s: wall time %.2fx the median; peak RSS %+.1f MiB\n", commands[i].name.c_str(),
                    commands.front().name.c_str(), Median(wall) / Median(base), Median(peak) - Median(basePeak));
    }
    return 0;
}
