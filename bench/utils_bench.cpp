// Half conversion, CSV reading and shuffling, each beside the hardware or library doing the same job.
#include "engine/core/Random.h"
#include "framework/utils/CsvConverter.h"
#include "framework/utils/HalfTypeUtils.h"
#include "framework/utils/ShuffleUtility.h"

#include <benchmark/benchmark.h>
#include <csv.h>
#include <fp16.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

// 1 << 20 is 1,048,576, a multiple of 8, so ConvertF16C, which takes whole groups of eight,
// converts the entire input.
constexpr std::size_t kFloats = 1 << 20;

// Magnitudes across the half range and beyond, both signs, some subnormal halves.
const std::vector<float>& Floats() {
    // Built on the first call and kept. The fixed seed gives the half conversion benchmarks the
    // same input, and they fetch it before their timed loops.
    static const std::vector<float> floats = [] {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> exponent(-26.0f, 17.0f);
        std::vector<float> values(kFloats);
        for (float& value : values) {
            // Drawing the exponent evenly spreads the values over the powers of two instead of
            // crowding them near the top. Halves end at 65504, just below 2^16, so exponents from
            // 16 to 17 overflow; those from -24 to -14 give subnormals, and those below -25 round
            // to zero.
            value = std::exp2(exponent(random)) * (random() & 1 ? 1.0f : -1.0f);
        }
        return values;
    }();
    return floats;
}

void HalfConvert_Zor(benchmark::State& state) {
    const auto& in = Floats();
    // Allocated ahead of the loop, so the timing covers conversion and not the allocation.
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = Zor::Network::Utils::HalfTypeUtils::Convert(in[i]);
        }
        // Makes the buffer's address escape, and ClobberMemory then counts as a read of it;
        // without the pair the compiler could drop stores that nobody reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(HalfConvert_Zor);

void HalfConvert_ZorArray(benchmark::State& state) {
    const auto& in = Floats();
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        // Hands over the whole array in one call, where HalfConvert_Zor makes a call for each
        // value.
        Zor::Network::Utils::HalfTypeUtils::Convert(std::span<const float>(in),
                                                    std::span<std::uint16_t>(out));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(HalfConvert_ZorArray);

// The bulk loop without F16C, as the WebAssembly build and processors without it run it.
void HalfConvert_ZorPortable(benchmark::State& state) {
    const auto& in = Floats();
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        Zor::Network::Utils::HalfTypeUtils::ConvertPortable(std::span<const float>(in),
                                                            std::span<std::uint16_t>(out));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(HalfConvert_ZorPortable);

// The attribute enables these instructions for this function alone, so the caller must first check
// that the processor has them. A tail shorter than eight is left unwritten: a count of 20 converts
// 16 values, since 16 + 8 is past 20.
__attribute__((target("f16c,avx"))) void ConvertF16C(const float* in, std::uint16_t* out, std::size_t count) {
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        // The unaligned load and store are needed because a vector's storage need not be aligned
        // to 32 bytes. The rounding is given explicitly, so it does not depend on the thread's
        // current rounding mode.
        const __m128i halves = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), halves);
    }
}

void HalfConvert_F16C(benchmark::State& state) {
    // Running ConvertF16C without the instructions would end the process. SkipWithError only marks
    // the run, so the function has to return by itself.
    if (!Zor::Network::Utils::HalfTypeUtils::HasF16C()) {
        state.SkipWithError("no F16C on this processor");
        return;
    }
    const auto& in = Floats();
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        ConvertF16C(in.data(), out.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(HalfConvert_F16C);

void HalfConvert_FP16Library(benchmark::State& state) {
    const auto& in = Floats();
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = fp16_ieee_from_fp32_value(in[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(HalfConvert_FP16Library);

// About 10 MB: an id, a plain name, a quoted cell with a separator and doubled quotes, a number.
const std::string& Table() {
    static const std::string text = [] {
        std::string table = "int/id,string/name,string/note,float/weight\n";
        std::mt19937 random(2);
        // The size is tested before a row is added, so the text ends with a complete row, the one
        // that reaches 10,000,000 bytes.
        for (int row = 0; table.size() < 10'000'000; ++row) {
            // Row 7 could read 7,item42,"said ""hi"", then 5, left",100.5 and its third cell then
            // parses to: said "hi", then 5, left.
            table += std::to_string(row) + ",item" + std::to_string(random() % 10000) +
                     ",\"said \"\"hi\"\", then " + std::to_string(random() % 1000) + ", left\"," +
                     std::to_string(random() % 100000) + ".5\n";
        }
        return table;
    }();
    return text;
}

void ReadCSV_Zor(benchmark::State& state) {
    const std::string& text = Table();
    for (auto _ : state) {
        // The rows are created and destroyed within the iteration, so freeing them is timed too,
        // as in ReadCSV_Libcsv.
        auto rows = CsvConverter::ReadCSV(text, ',');
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadCSV_Zor)->Unit(benchmark::kMillisecond);

// libcsv building the same rows of strings, each row reserved at the width of the one before, as
// ReadCSV does.
void ReadCSV_Libcsv(benchmark::State& state) {
    const std::string& text = Table();
    using Rows = std::vector<std::vector<std::string>>;
    for (auto _ : state) {
        Rows rows;
        // onField appends to the last row, so one must exist before the first field arrives.
        rows.emplace_back();
        csv_parser parser;
        csv_init(&parser, 0);
        // Without captures the lambda converts to the plain function pointer libcsv takes; the
        // rows reach it through the data pointer.
        auto onField = [](void* field, std::size_t length, void* data) {
            static_cast<Rows*>(data)->back().emplace_back(static_cast<const char*>(field), length);
        };
        auto onRow = [](int, void* data) {
            auto& all = *static_cast<Rows*>(data);
            // Read before emplace_back, after which back() would be the new, empty row.
            const std::size_t width = all.back().size();
            all.emplace_back().reserve(width);
        };
        csv_parse(&parser, text.data(), text.size(), onField, onRow, &rows);
        // Ends a field or row still open when the text stops without a newline, which is why it
        // takes the callbacks again.
        csv_fini(&parser, onField, onRow, &rows);
        csv_free(&parser);
        // onRow opens a new row after each finished one, so three lines leave four rows, the last
        // of them empty.
        rows.pop_back();
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadCSV_Libcsv)->Unit(benchmark::kMillisecond);

constexpr std::size_t kItems = 1'000'000;

void Shuffle_Zor(benchmark::State& state) {
    std::vector<int> items(kItems);
    // Filled once: an iteration shuffles the order left by the one before, so no time goes into
    // resetting the items.
    std::iota(items.begin(), items.end(), 0);
    for (auto _ : state) {
        Zor::Utils::ShuffleUtility::Shuffle(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(Shuffle_Zor)->Unit(benchmark::kMillisecond);

void Shuffle_StdShuffle(benchmark::State& state) {
    std::vector<int> items(kItems);
    std::iota(items.begin(), items.end(), 0);
    // Seeded outside the loop, so setting up the generator is not timed and its sequence runs on
    // across iterations.
    std::mt19937 random(3);
    for (auto _ : state) {
        std::shuffle(items.begin(), items.end(), random);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(Shuffle_StdShuffle)->Unit(benchmark::kMillisecond);

} // namespace
