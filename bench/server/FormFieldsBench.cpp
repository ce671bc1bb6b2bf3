// The cost of decoding a form body: one short field, one field filling the 8 KiB body cap, and
// the same 8 KiB split into as many distinct fields as fit. Parsing is linear when the last two
// cost about the same.
#include "server/FormFields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// Field names "aa", "ab", ... each three bytes with its "&", up to bytes in all.
std::string ManyFields(std::size_t bytes) {
    std::string body = "mobile_id=bench";
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char first : letters) {
        for (char second : letters) {
            if (body.size() + 3 > bytes) {
                return body;
            }
            body += '&';
            body += first;
            body += second;
        }
    }
    return body;
}

void Parse(benchmark::State& state, const std::string& body) {
    std::string error;
    for (auto _ : state) {
        auto form = paver::server::FormFields::Parse(body, error);
        benchmark::DoNotOptimize(form);
        if (!form) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_FormOneField(benchmark::State& state) {
    Parse(state, "mobile_id=bench");
}

void BM_FormOneFieldOf8KiB(benchmark::State& state) {
    Parse(state, "mobile_id=" + std::string(8192 - 10, 'b'));
}

void BM_FormManyFieldsIn8KiB(benchmark::State& state) {
    Parse(state, ManyFields(8192));
}

} // namespace

BENCHMARK(BM_FormOneField);
BENCHMARK(BM_FormOneFieldOf8KiB);
BENCHMARK(BM_FormManyFieldsIn8KiB);
