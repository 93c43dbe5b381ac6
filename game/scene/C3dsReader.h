// Reads a model from a file in the 3D Studio chunk format: materials (name,
// diffuse colour, texture map name) and mesh objects (vertices, triangles,
// texture coordinates, face material), then one smoothed normal per vertex.
// Damaged files are read as far as their chunks stay inside their parents
// and inside the data; nothing is ever read or written out of bounds, and
// stack, memory and time stay in proportion to the file: a model holds at
// most kMaxModelObjects objects and kMaxModelMaterials materials (the chunks
// beyond are passed over), and a file larger than kMaxModelFileBytes is not
// read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "IMessageBox.h"
#include "Model3ds.h"

// Far above the scene's models (a handful of objects and materials, some
// kilobytes): each record costs some hundred bytes, even for an empty chunk.
const size_t kMaxModelObjects = 4096;
const size_t kMaxModelMaterials = 4096;
const size_t kMaxModelFileBytes = 32u << 20;

struct Chunk3ds {
    uint16_t id;
    uint32_t length;     // whole chunk, header included, clamped to its parent
    uint32_t consumed;   // 6 once the header is read
};

class C3dsReader {
public:
    // Messages go to `messages` when it is set.
    explicit C3dsReader(IMessageBox* messages = nullptr);

    // Reads the file at `path` into `model`; false when the file cannot be
    // read, is larger than kMaxModelFileBytes (an endless one too) or is not
    // a 3DS file (the model then stays as it was).
    bool ReadModelFile(Model3ds& model, const char* path);
    // The same for a file's bytes already in memory; `path` names it in messages.
    bool ReadModelData(Model3ds& model, const uint8_t* data, size_t size, const char* path);
    void Close();

private:
    bool ReadChunkHeader(Chunk3ds& chunk, Chunk3ds& parent);
    bool ReadBytes(void* out, uint32_t count, Chunk3ds& chunk);
    void Skip(Chunk3ds& chunk);
    void SkipBytes(uint32_t count, Chunk3ds& chunk);
    uint32_t ReadName(char* out, Chunk3ds& chunk);
    void ReadRestAsName(char* out, Chunk3ds& chunk);

    bool EnterWalk(Chunk3ds& parent);
    void LeaveWalk() { --m_depth; }
    int32_t FindMaterial(const Model3ds& model, const char* name);

    void ReadMainChunks(Model3ds& model, Chunk3ds& parent);
    void ReadObjectChunks(Model3ds& model, Model3dsObject& object, Chunk3ds& parent);
    void ReadMaterialChunks(Model3dsMaterial& material, Chunk3ds& parent);
    void ReadVersion(Chunk3ds& chunk);
    void ReadVertexList(Model3dsObject& object, Chunk3ds& chunk);
    void ReadFaceList(Model3dsObject& object, Chunk3ds& chunk);
    void ReadFaceMaterial(Model3ds& model, Model3dsObject& object, Chunk3ds& chunk);
    void ReadUvList(Model3dsObject& object, Chunk3ds& chunk);
    void ReadDiffuse(Model3dsMaterial& material, Chunk3ds& chunk);
    static void DropBadFaces(Model3dsObject& object);
    static void BuildVertexNormals(Model3dsObject& object);

    void Message(const char* format, const char* path, const char* caption);

    IMessageBox* m_messages;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_ended = false;   // a read ran past the data: every walk stops
    int m_depth = 0;        // walks under way
    std::map<std::string, int32_t> m_materialIndex;   // name -> first material of that name
    size_t m_indexed = 0;                             // materials entered in m_materialIndex
};

// Chunk ids the reader understands.
enum : uint16_t {
    kChunkPrimary = 0x4D4D,
    kChunkVersion = 0x0002,
    kChunkColorF = 0x0010,
    kChunkColor24 = 0x0011,
    kChunkLinColor24 = 0x0012,
    kChunkLinColorF = 0x0013,
    kChunkMeshData = 0x3D3D,
    kChunkObject = 0x4000,
    kChunkTriMesh = 0x4100,
    kChunkVertexList = 0x4110,
    kChunkFaceList = 0x4120,
    kChunkFaceMaterial = 0x4130,
    kChunkUvList = 0x4140,
    kChunkMaterial = 0xAFFF,
    kChunkMaterialName = 0xA000,
    kChunkDiffuse = 0xA020,
    kChunkTextureMap = 0xA200,
    kChunkMapFile = 0xA300,
    kChunkKeyframes = 0xB000,
};
