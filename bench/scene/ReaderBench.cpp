// The 3DS reader on files built to be slow to read: many materials, each
// named by many face-material chunks. Time per face material stays flat as
// the number of materials grows (up to the reader's cap of 4096 materials).
#include "C3dsReader.h"

#include <benchmark/benchmark.h>

#include <string>

#include "Fixtures3ds.h"

namespace {

using namespace fixtures3ds;

// n materials, then one object whose n face materials name the last one.
Bytes ManyFaceMaterials(int n) {
    Bytes materials, faces;
    for (int i = 0; i < n; ++i)
        chunk3ds::Append(materials, Material("material " + std::to_string(i), {}));
    for (int i = 0; i < n; ++i)
        chunk3ds::Append(faces, FaceMaterial("material " + std::to_string(n - 1)));
    return Primary({MeshData({materials, Object("o", {faces})})});
}

void FaceMaterials(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bytes file = ManyFaceMaterials(n);
    for (auto _ : state) {
        Model3ds model;
        C3dsReader reader;
        reader.ReadModelData(model, file.data(), file.size(), "many.3DS");
        benchmark::DoNotOptimize(model.objects.back().material);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(FaceMaterials)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
