// Small 3DS files for the reader's tests, built chunk by chunk.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Chunk3dsWriter.h"

namespace fixtures3ds {

using chunk3ds::Bytes;
using chunk3ds::Chunk;
using chunk3ds::Join;

inline Bytes Primary(std::initializer_list<Bytes> parts) {
    return Chunk(0x4D4D, Join(parts));
}

inline Bytes Version(uint32_t v) {
    return Chunk(0x0002, chunk3ds::U32Content(v));
}

// Puts a version chunk in front because the reader passes over the first sub-chunk of mesh data.
// Without it the first of the parts would be lost.
inline Bytes MeshData(std::initializer_list<Bytes> parts) {
    return Chunk(0x3D3D, Join({Chunk(0x3D3E, chunk3ds::U32Content(3)), Join(parts)}));
}

// Points are given in the file's axes, before the reader's swap. The count has 16 bits, so at most
// 65535 points can be stated. Three points make 44 bytes: 6 of header, 2 of count and 36 of
// coordinates.
inline Bytes Vertices(const std::vector<std::array<float, 3>>& points) {
    Bytes b;
    chunk3ds::PutU16(b, static_cast<uint16_t>(points.size()));
    for (const auto& p : points)
        for (float f : p)
            chunk3ds::PutF32(b, f);
    return Chunk(0x4110, b);
}

// Returns the content without a chunk header. The count is given apart from the faces, so that a
// test can claim more records than there are.
inline Bytes FaceRecords(const std::vector<std::array<uint16_t, 3>>& faces, uint16_t count) {
    Bytes b;
    chunk3ds::PutU16(b, count);
    for (const auto& f : faces) {
        for (uint16_t c : f)
            chunk3ds::PutU16(b, c);
        chunk3ds::PutU16(b, 7);   // edge flags
    }
    return b;
}

// A face list with sub-chunks after its records.
inline Bytes Faces(const std::vector<std::array<uint16_t, 3>>& faces, std::initializer_list<Bytes> subs = {}) {
    // The sub-chunks lie within the length of the face list, so a reader that jumped to its end
    // after the records would miss them.
    return Chunk(0x4120, Join({FaceRecords(faces, static_cast<uint16_t>(faces.size())), Join(subs)}));
}

// Holds the material name, then a list of the faces it applies to, here just one.
inline Bytes FaceMaterial(const std::string& name, uint16_t face = 0) {
    Bytes b = chunk3ds::NameContent(name);
    chunk3ds::PutU16(b, 1);
    chunk3ds::PutU16(b, face);
    return Chunk(0x4130, b);
}

inline Bytes Uvs(const std::vector<std::array<float, 2>>& uvs) {
    Bytes b;
    chunk3ds::PutU16(b, static_cast<uint16_t>(uvs.size()));
    for (const auto& p : uvs)
        for (float f : p)
            chunk3ds::PutF32(b, f);
    return Chunk(0x4140, b);
}

// The name stands bare at the start of the object, not in a chunk of its own, and the mesh chunk
// follows even when it has no parts.
inline Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts) {
    return Chunk(0x4000, Join({chunk3ds::NameContent(name), Chunk(0x4100, Join(meshParts))}));
}

inline Bytes Colour24(uint8_t r, uint8_t g, uint8_t b, uint16_t id = 0x0011) {
    return Chunk(id, Bytes{r, g, b});
}

inline Bytes ColourF(float r, float g, float b, uint16_t id = 0x0010) {
    Bytes c;
    chunk3ds::PutF32(c, r);
    chunk3ds::PutF32(c, g);
    chunk3ds::PutF32(c, b);
    return Chunk(id, c);
}

// The name chunk comes first, so the material is named before its other parts are read.
inline Bytes Material(const std::string& name, std::initializer_list<Bytes> parts) {
    return Chunk(0xAFFF, Join({Chunk(0xA000, chunk3ds::NameContent(name)), Join(parts)}));
}

inline Bytes Diffuse(std::initializer_list<Bytes> colours) {
    return Chunk(0xA020, Join(colours));
}

inline Bytes TextureMap(const std::string& file) {
    // The file name is the second sub-chunk, so a reader has to step over the first to reach it.
    return Chunk(0xA200, Join({Chunk(0x0030, chunk3ds::U16Content(100)), Chunk(0xA300, chunk3ds::NameContent(file))}));
}

// Files made to cost the reader the most per byte: `count` object or material
// chunks, each as small as the format allows (bare: a header and nothing
// else; named: a one-byte name), inside the mesh data, then `tail`.
enum class Crafted { kBareObjects, kNamedObjects, kBareMaterials, kNamedMaterials };

// Writes the outer headers by hand with lengths worked out beforehand, so that millions of records
// go into one reserved buffer and are not copied again for each enclosing chunk.
inline Bytes CraftedRecords(Crafted kind, size_t count, const Bytes& tail = {}) {
    Bytes one;
    switch (kind) {
    case Crafted::kBareObjects: one = Chunk(0x4000, {}); break;
    case Crafted::kNamedObjects: one = Chunk(0x4000, chunk3ds::NameContent("a")); break;
    case Crafted::kBareMaterials: one = Chunk(0xAFFF, {}); break;
    case Crafted::kNamedMaterials: one = Chunk(0xAFFF, Chunk(0xA000, chunk3ds::NameContent("a"))); break;
    }
    const Bytes version = Chunk(0x3D3E, chunk3ds::U32Content(3));
    // Includes the mesh data's own header. One bare object and no tail give 6 + 10 + 6 = 22, and
    // the primary chunk around it 28.
    const size_t mesh = 6 + version.size() + one.size() * count + tail.size();
    Bytes b;
    b.reserve(6 + mesh);
    chunk3ds::PutU16(b, 0x4D4D);
    chunk3ds::PutU32(b, static_cast<uint32_t>(6 + mesh));
    chunk3ds::PutU16(b, 0x3D3D);
    chunk3ds::PutU32(b, static_cast<uint32_t>(mesh));
    chunk3ds::Append(b, version);
    for (size_t i = 0; i < count; ++i)
        chunk3ds::Append(b, one);
    chunk3ds::Append(b, tail);
    return b;
}

}  // namespace fixtures3ds
