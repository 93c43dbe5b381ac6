// Decode of a full server line (1,063 bytes) made of markup codes.
#include "EffectRegistry.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

std::string FullOfCodes() {
    const char* const pieces[] = {"[b]x[/b]", "[color=#ff0000]y[/color]", "[i][u]z[/u][/i]", "[size=9]s[/size]",
                                  "[img]3.gif[/img]", "[br][/br]", "&sfst;q&sfed;", "[b]open "};
    std::string s;
    for (size_t k = 0; s.size() < 1063; ++k) s += pieces[k % (sizeof pieces / sizeof pieces[0])];
    s.resize(1063);
    return s;
}

void RunDecode(benchmark::State& state, const std::string& line) {
    ChatRights rights{{0xFFFFF, 0, 0, 0}};
    char text[1064];
    for (auto _ : state) {
        std::memcpy(text, line.c_str(), line.size() + 1);
        g_effectRegistry.Decode(text, &rights, sizeof text);
        benchmark::DoNotOptimize(text);
    }
}

void BM_DecodeFullLine(benchmark::State& state) { RunDecode(state, FullOfCodes()); }
BENCHMARK(BM_DecodeFullLine);

// The common case: a line with no code at all.
void BM_DecodePlainLine(benchmark::State& state) { RunDecode(state, std::string(1063, 'a')); }
BENCHMARK(BM_DecodePlainLine);

}  // namespace

BENCHMARK_MAIN();
