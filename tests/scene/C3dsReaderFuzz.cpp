// Any bytes: the reader stays inside its data and leaves a consistent model.
// A short input also stands for a file of its own bytes many times over
// (about 2 MB inside one primary chunk), so that a reader that makes much of
// little shows within the fuzzer's memory limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "C3dsReader.h"

namespace {

const size_t kTiledUpTo = 16;
const size_t kTiledSize = size_t{2} << 20;

void ReadAndCheck(const uint8_t* data, size_t size) {
    Model3ds model;
    C3dsReader reader;
    reader.ReadModelData(model, data, size, "fuzz.3DS");
    if (model.objectCount != static_cast<int32_t>(model.objects.size()) ||
        model.materialCount != static_cast<int32_t>(model.materials.size()) ||
        model.objects.size() > kMaxModelObjects || model.materials.size() > kMaxModelMaterials)
        std::abort();
    for (const Model3dsObject& o : model.objects) {
        if (o.vertices.size() != static_cast<size_t>(o.vertexCount) || o.normals.size() != o.vertices.size() ||
            o.uvs.size() != static_cast<size_t>(o.uvCount) || o.faces.size() != static_cast<size_t>(o.faceCount) ||
            (o.material > 0 && o.material >= model.materialCount) || o.name[kModel3dsNameSize - 1] != '\0')
            std::abort();
        for (const Model3dsFace& f : o.faces)
            for (int32_t c : f.corner)
                if (c < 0 || c >= o.vertexCount)
                    std::abort();
    }
    for (const Model3dsMaterial& m : model.materials)
        if (m.name[kModel3dsNameSize - 1] != '\0' || m.mapFile[kModel3dsNameSize - 1] != '\0')
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndCheck(data, size);
    if (size == 0 || size > kTiledUpTo)
        return 0;
    std::vector<uint8_t> tiled(6);
    while (tiled.size() + size <= kTiledSize)
        tiled.insert(tiled.end(), data, data + size);
    const uint32_t length = static_cast<uint32_t>(tiled.size());
    const uint8_t head[6] = {0x4D, 0x4D, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                             uint8_t(length >> 24)};
    std::copy(head, head + 6, tiled.begin());
    ReadAndCheck(tiled.data(), tiled.size());
    return 0;
}
