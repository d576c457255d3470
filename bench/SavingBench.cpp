// Saving: the latency of the game manager's Save (one transaction of its six keys) and of
// one key written on its own, on the SQLite store in a temporary folder (WAL, full syncs:
// each call returns once its write has reached the disk). Every call is timed; the
// counters give the median and the 99th percentile of the calls.
//
//   build/bench/bench_saving [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "core/PersonData.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

class TempStore {
public:
    TempStore() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("casebook-saving-" + std::to_string(rd()));
        store_ = engine::SqliteStore::Open(dir_ / "store.db");
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    engine::SqliteStore& Store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::SqliteStore> store_;
};

void Percentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

template <class F>
void Timed(benchmark::State& state, F write) {
    std::vector<double> us;
    us.reserve(4096);
    int i = 0;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        write(++i);
        us.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - t0).count());
    }
    Percentiles(state, us);
}

// As UIGameManager::Save writes them.
void BM_Save(benchmark::State& state) {
    TempStore t;
    auto& s = t.Store();
    using casebook::PersonData;
    Timed(state, [&](int i) {
        s.Batch([&] {
            s.SetInt(PersonData::CurrentJsonId, 1 + i % 3);
            s.SetInt(PersonData::CurrentStageId, 1 + i % 4);
            s.SetInt(PersonData::CurrentSectionId, 1 + i % 4);
            s.SetInt(PersonData::maxJsonId, 3);
            s.SetInt(PersonData::maxStageId, 4);
            s.SetInt(PersonData::maxSectionId, 4);
        });
    });
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One key on its own (the stamina after a miss, say).
void BM_OneKey(benchmark::State& state) {
    TempStore t;
    auto& s = t.Store();
    Timed(state, [&](int i) { s.SetInt(casebook::PersonData::tili, 50 - i % 50); });
}
BENCHMARK(BM_OneKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
