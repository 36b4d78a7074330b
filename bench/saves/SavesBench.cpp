// Benchmark of save packing (the worker thread's cost) and unpacking (the start-up's cost).
//
// Documents: "small" is the game's save (header and three records); "large" has a wallet of
// 2,000 accounts. Baseline: nlohmann::json::to_bson / from_bson over the same documents (it
// has no date-time element, so the header's date travels as a plain object there).
// The last lines print "ratio <name>: R", the baseline's time over ours (above 1: we are
// faster).
//
// Usage: mobrush_bench_saves [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "src/saves/BsonCodec.h"
#include "src/saves/SavePacker.h"

namespace {

using Vorn::Saves::SaveDocument;

SaveDocument MakeDocument(int accounts) {
    SaveDocument wallet = SaveDocument::array();
    for (int i = 0; i < accounts; ++i) {
        wallet.push_back({{"currency", "Currency" + std::to_string(i)}, {"amount", 1000.5 + i}, {"spent", 17 * i}});
    }
    return {{"header", {{"saveDate", {{"$date", "2024-05-01T10:00:00.000Z"}}}, {"serializationVersion", 8}}},
            {"LevelSave", {{"Level", 42}}},
            {"Wallet", {{"accounts", wallet}}},
            {"Ads", {{"ShouldDisable", false}}}};
}

const SaveDocument& Document(int size) {
    static const SaveDocument small = MakeDocument(3);
    static const SaveDocument large = MakeDocument(2000);
    return size == 0 ? small : large;
}

const char* SizeName(int size) { return size == 0 ? "small" : "large"; }

void EncodeBsonCodec(benchmark::State& state) {
    const auto& document = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Vorn::Saves::BsonCodec::Encode(document));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void EncodeNlohmann(benchmark::State& state) {
    const auto& document = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SaveDocument::to_bson(document));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void DecodeBsonCodec(benchmark::State& state) {
    const std::string bytes = Vorn::Saves::BsonCodec::Encode(Document(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(Vorn::Saves::BsonCodec::Decode(bytes, "header"));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void DecodeNlohmann(benchmark::State& state) {
    const auto bytes = SaveDocument::to_bson(Document(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(SaveDocument::from_bson(bytes));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

const Vorn::Saves::SavePacker& Packer() {
    static const Vorn::Saves::SavePacker packer;
    return packer;
}

void Pack(benchmark::State& state) {
    const auto& document = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Packer().Pack(document));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void Unpack(benchmark::State& state) {
    const std::optional<std::string> raw = Packer().Pack(Document(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(Packer().Unpack(raw));
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

BENCHMARK(EncodeBsonCodec)->Arg(0)->Arg(1);
BENCHMARK(EncodeNlohmann)->Arg(0)->Arg(1);
BENCHMARK(DecodeBsonCodec)->Arg(0)->Arg(1);
BENCHMARK(DecodeNlohmann)->Arg(0)->Arg(1);
BENCHMARK(Pack)->Arg(0)->Arg(1);
BENCHMARK(Unpack)->Arg(0)->Arg(1);

// Keeps every run's time so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        for (const char* op : {"Encode", "Decode"}) {
            for (const char* arg : {"0", "1"}) {
                const auto ours = times_.find(std::string(op) + "BsonCodec/" + arg);
                const auto base = times_.find(std::string(op) + "Nlohmann/" + arg);
                if (ours == times_.end() || base == times_.end() || ours->second <= 0) continue;
                std::printf("ratio %s %s (nlohmann / ours): %.2f\n", op, arg[0] == '0' ? "small" : "large",
                            base->second / ours->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
