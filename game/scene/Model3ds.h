// A 3D model as read from a 3DS file: materials and mesh objects in file
// order. Coordinates are as stored, after the reader's axis swap.
#pragma once

#include <cstdint>
#include <vector>

const int kModel3dsNameSize = 255;   // name fields, NUL included

struct Model3dsVec3 {
    float x, y, z;
};

struct Model3dsUv {
    float u, v;
};

struct Model3dsMaterial {
    char name[kModel3dsNameSize];
    char mapFile[kModel3dsNameSize];   // empty when the material has no texture map
    uint8_t diffuse[3];                // R, G, B
    int32_t textureSlot;               // set by the model's owner
};

struct Model3dsFace {
    int32_t corner[3];   // indices into the object's vertices
};

struct Model3dsObject {
    int32_t vertexCount;
    int32_t faceCount;
    int32_t uvCount;
    int32_t material;   // index into the model's materials, -1 when none matched
    int32_t textured;   // the matched material has a texture map
    char name[kModel3dsNameSize];
    std::vector<Model3dsVec3> vertices;
    std::vector<Model3dsVec3> normals;   // one unit normal per vertex
    std::vector<Model3dsUv> uvs;
    std::vector<Model3dsFace> faces;
};

struct Model3ds {
    int32_t objectCount = 0;     // always objects.size()
    int32_t materialCount = 0;   // always materials.size()
    std::vector<Model3dsMaterial> materials;
    std::vector<Model3dsObject> objects;
};
