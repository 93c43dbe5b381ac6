// Any bytes: the reader stays inside its data and leaves a consistent model.
#include <cstdint>
#include <cstdlib>

#include "C3dsReader.h"

// Feeds one arbitrary byte string to the reader through a fresh model and aborts when the result
// contradicts itself. The return value is ignored on purpose of the check: a rejected input must
// leave counts, lists and names just as consistent as an accepted one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model3ds model;
    C3dsReader reader;
    reader.ReadModelData(model, data, size, "fuzz.3DS");
    if (model.objectCount != static_cast<int32_t>(model.objects.size()) ||
        model.materialCount != static_cast<int32_t>(model.materials.size()))
        std::abort();
    for (const Model3dsObject& o : model.objects) {
        // Zero passes even with no materials, and so does -1, which marks a face material name
        // without a match.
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
    return 0;
}
