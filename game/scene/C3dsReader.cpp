/*
 * Walks the nested chunks of a 3DS file held in memory and fills a Model3ds from them.
 * ReadModelFile loads the bytes and hands them to ReadModelData, which checks the primary chunk,
 * runs ReadMainChunks, and then drops bad faces and builds normals. The walkers share one read
 * position, m_pos, while a chunk keeps its own consumed count, which the walker adds to the parent
 * once the child is done. After m_ended is set no read moves on, and the walks unwind.
 */
#include "C3dsReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const uint32_t kHeaderSize = 6;
const uint32_t kMaxVersion = 3;
const uint32_t kVertexSize = 12;
const uint32_t kUvSize = 8;
// Each nested container is one more call of a walker; real files nest a
// handful of levels, so anything deeper is passed over whole.
const int kMaxWalkDepth = 64;

// A header can claim less than its own 6 bytes. With length 0 and consumed 6 the plain difference
// would wrap to about 4 billion, so such a chunk has nothing left.
uint32_t Remaining(const Chunk3ds& c) {
    return c.consumed < c.length ? c.length - c.consumed : 0;
}

// Low byte first, whatever the host's byte order or the alignment of p: the bytes 10 41 give
// 0x4110.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

float F32(const uint8_t* p) {
    uint32_t bits = U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and then 128. Clamping comes first because
// a larger value would not fit the byte.
uint8_t ColourByte(float f) {
    if (!(f > 0.0f))
        return 0;   // also NaN
    if (f >= 1.0f)
        return 255;
    return static_cast<uint8_t>(std::lround(f * 255.0f));
}

}  // namespace

C3dsReader::C3dsReader(IMessageBox* messages) : m_messages(messages) {}

// The map and m_indexed have to be reset together, or materials of the next model would be missing
// from the index.
void C3dsReader::Close() {
    m_data = nullptr;
    m_size = m_pos = 0;
    m_ended = false;
    m_depth = 0;
    m_materialIndex.clear();
    m_indexed = 0;
}

void C3dsReader::Message(const char* format, const char* path, const char* caption) {
    if (!m_messages)
        return;
    std::string text(format);
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path ? path : "");
    m_messages->Show(text.c_str(), caption);
}

bool C3dsReader::ReadModelFile(Model3ds& model, const char* path) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        Message("Unable to find the file: %s!", path, "Error");
        return false;
    }
    // A plain file says its size; a device or a pipe (an endless one too)
    // says none, and is read up to one byte past the cap.
    long said = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::rewind(f);
    if (said > 0 && static_cast<unsigned long>(said) > kMaxModelFileBytes) {
        std::fclose(f);
        return false;
    }
    // The byte beyond the stated size lets the next fread report the end without growing the
    // buffer. Without a stated size the buffer starts at 65536 bytes and doubles up to the cap
    // plus one, so a single byte too many is enough to refuse the file.
    std::vector<uint8_t> bytes(said > 0 ? static_cast<size_t>(said) + 1 : size_t{1} << 16);
    size_t have = 0;
    for (;;) {
        size_t n = std::fread(bytes.data() + have, 1, bytes.size() - have, f);
        have += n;
        if (have > kMaxModelFileBytes || n == 0)
            break;
        if (have == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, kMaxModelFileBytes + 1));
    }
    std::fclose(f);
    if (have > kMaxModelFileBytes)
        return false;
    return ReadModelData(model, bytes.data(), have, path);
}

// New objects are added behind those the model already holds, and only the new ones are checked
// and given normals. The data is borrowed and must stay valid until the call returns.
bool C3dsReader::ReadModelData(Model3ds& model, const uint8_t* data, size_t size, const char* path) {
    Close();
    m_data = data;
    m_size = size;

    // The file itself is the primary chunk's parent.
    Chunk3ds file{0, size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size), 0};
    Chunk3ds primary;
    if (!ReadChunkHeader(primary, file) || primary.id != kChunkPrimary) {
        Message("Unable to load PRIMARY chuck from file: %s!", path, "Error");
        Close();
        return false;
    }
    size_t firstObject = model.objects.size();
    ReadMainChunks(model, primary);
    // This waits until all chunks are read, because a face list can come before its vertex list.
    // Bad faces go first, since BuildVertexNormals indexes the vertices without a check.
    for (size_t i = firstObject; i < model.objects.size(); ++i) {
        DropBadFaces(model.objects[i]);
        BuildVertexNormals(model.objects[i]);
    }
    Close();
    return true;
}

// The 6 header bytes are counted in the child only; the parent gets them when the walker adds the
// child's consumed. If the parent has 50 bytes left, a child that claims 1000 is cut to 50, header
// included.
bool C3dsReader::ReadChunkHeader(Chunk3ds& chunk, Chunk3ds& parent) {
    chunk = Chunk3ds{0, 0, 0};
    if (m_ended)
        return false;
    if (Remaining(parent) < kHeaderSize) {
        // Too little left for a chunk: the parent's tail is passed over.
        Skip(parent);
        return false;
    }
    if (m_size - m_pos < kHeaderSize) {
        m_pos = m_size;
        m_ended = true;
        return false;
    }
    chunk.id = U16(m_data + m_pos);
    chunk.length = U32(m_data + m_pos + 2);
    m_pos += kHeaderSize;
    chunk.consumed = kHeaderSize;
    // A child never reaches past what its parent has left.
    uint32_t room = Remaining(parent);
    if (chunk.length > room)
        chunk.length = room;
    return true;
}

// All or nothing. A count beyond the chunk fails without moving, so the caller can still skip the
// rest; running out of data sets m_ended and stops the whole read.
bool C3dsReader::ReadBytes(void* out, uint32_t count, Chunk3ds& chunk) {
    if (m_ended || count > Remaining(chunk))
        return false;
    if (m_size - m_pos < count) {
        m_pos = m_size;
        m_ended = true;
        return false;
    }
    std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    chunk.consumed += count;
    return true;
}

void C3dsReader::SkipBytes(uint32_t count, Chunk3ds& chunk) {
    if (m_ended)
        return;
    if (m_size - m_pos < count) {
        m_pos = m_size;
        m_ended = true;
        return;
    }
    m_pos += count;
    chunk.consumed += count;
}

void C3dsReader::Skip(Chunk3ds& chunk) {
    SkipBytes(Remaining(chunk), chunk);
}

// A name of 300 characters takes 301 bytes from the chunk but keeps 254, so the position is still
// right for the sub-chunks behind it.
uint32_t C3dsReader::ReadName(char* out, Chunk3ds& chunk) {
    // Up to and including the NUL, within the chunk; the field keeps what fits.
    uint32_t read = 0, kept = 0;
    uint8_t c = 1;
    while (c != 0 && ReadBytes(&c, 1, chunk)) {
        ++read;
        if (c != 0 && kept < kModel3dsNameSize - 1)
            out[kept++] = static_cast<char>(c);
    }
    out[kept] = '\0';
    return read;
}

// The field is zeroed and at most 254 bytes are copied, so it ends in a NUL even if the chunk
// holds none.
void C3dsReader::ReadRestAsName(char* out, Chunk3ds& chunk) {
    uint32_t rest = Remaining(chunk);
    uint32_t take = rest < kModel3dsNameSize - 1 ? rest : kModel3dsNameSize - 1;
    std::memset(out, 0, kModel3dsNameSize);
    ReadBytes(out, take, chunk);
    Skip(chunk);
}

// After false the caller must return without LeaveWalk, as the depth was not raised. The skipped
// parent counts as used up, so the walk above goes on with its next chunk.
bool C3dsReader::EnterWalk(Chunk3ds& parent) {
    if (m_depth >= kMaxWalkDepth) {
        Skip(parent);
        return false;
    }
    ++m_depth;
    return true;
}

// emplace leaves an existing entry alone, so the first of two materials with the same name wins. A
// material that comes later in the file than the object naming it gives -1.
int32_t C3dsReader::FindMaterial(const Model3ds& model, const char* name) {
    // An object never lies inside a material, so every material read so far
    // is complete; the new ones join the index.
    for (; m_indexed < model.materials.size(); ++m_indexed)
        m_materialIndex.emplace(model.materials[m_indexed].name, static_cast<int32_t>(m_indexed));
    auto found = m_materialIndex.find(name);
    return found == m_materialIndex.end() ? -1 : found->second;
}

// Calls itself for mesh data, which holds the objects and materials. A child counts at least its 6
// header bytes, so even a claimed length of 0 moves the walk forward.
void C3dsReader::ReadMainChunks(Model3ds& model, Chunk3ds& parent) {
    if (!EnterWalk(parent))
        return;
    while (!m_ended && parent.consumed < parent.length) {
        Chunk3ds child;
        if (!ReadChunkHeader(child, parent))
            break;
        switch (child.id) {
        case kChunkVersion:
            ReadVersion(child);
            break;
        case kChunkMeshData:
            // Its first sub-chunk (the mesh version) is passed over whatever it is.
            if (Remaining(child) > 0) {
                Chunk3ds first;
                if (ReadChunkHeader(first, child)) {
                    Skip(first);
                    // Without this the walk below would take the child to be longer than it is and
                    // run into its neighbour.
                    child.consumed += first.consumed;
                }
            }
            ReadMainChunks(model, child);
            break;
        case kChunkObject: {
            if (model.objects.size() >= kMaxModelObjects) {
                Skip(child);
                break;
            }
            // A new object starts zeroed, so without a face material chunk its material stays 0,
            // the model's first. The reference taken below stays valid because ReadObjectChunks
            // adds no objects.
            model.objects.emplace_back();
            model.objectCount = static_cast<int32_t>(model.objects.size());
            Model3dsObject& object = model.objects.back();
            ReadName(object.name, child);
            ReadObjectChunks(model, object, child);
            break;
        }
        case kChunkMaterial:
            if (model.materials.size() >= kMaxModelMaterials) {
                Skip(child);
                break;
            }
            model.materials.push_back(Model3dsMaterial{});
            model.materialCount = static_cast<int32_t>(model.materials.size());
            ReadMaterialChunks(model.materials.back(), child);
            break;
        default:
            Skip(child);
            break;
        }
        parent.consumed += child.consumed;
    }
    LeaveWalk();
}

void C3dsReader::ReadVersion(Chunk3ds& chunk) {
    // Only a warning; reading goes on. The comparison is signed, so a stored FFFFFFFF counts as -1
    // and passes.
    if (Remaining(chunk) == 4) {
        uint8_t b[4];
        if (ReadBytes(b, 4, chunk) && static_cast<int32_t>(U32(b)) > static_cast<int32_t>(kMaxVersion) &&
            m_messages)
            m_messages->Show("This 3DS file is over version 3 so it may load incorrectly", "Warning");
    }
    Skip(chunk);
}

void C3dsReader::ReadObjectChunks(Model3ds& model, Model3dsObject& object, Chunk3ds& parent) {
    if (!EnterWalk(parent))
        return;
    while (!m_ended && parent.consumed < parent.length) {
        Chunk3ds child;
        if (!ReadChunkHeader(child, parent))
            break;
        switch (child.id) {
        case kChunkTriMesh:
            ReadObjectChunks(model, object, child);
            break;
        case kChunkVertexList:
            ReadVertexList(object, child);
            break;
        case kChunkFaceList:
            ReadFaceList(object, child);   // leaves its sub-chunks to this walk
            break;
        case kChunkFaceMaterial:
            ReadFaceMaterial(model, object, child);
            break;
        case kChunkUvList:
            ReadUvList(object, child);
            break;
        default:
            Skip(child);
            break;
        }
        parent.consumed += child.consumed;
    }
    LeaveWalk();
}

// A texture map chunk comes back through here with the same material, so the file name nested in
// it lands in mapFile.
void C3dsReader::ReadMaterialChunks(Model3dsMaterial& material, Chunk3ds& parent) {
    if (!EnterWalk(parent))
        return;
    while (!m_ended && parent.consumed < parent.length) {
        Chunk3ds child;
        if (!ReadChunkHeader(child, parent))
            break;
        switch (child.id) {
        case kChunkMaterialName:
            ReadRestAsName(material.name, child);
            break;
        case kChunkDiffuse:
            ReadDiffuse(material, child);   // leaves further colour sub-chunks to this walk
            break;
        case kChunkTextureMap:
            ReadMaterialChunks(material, child);
            break;
        case kChunkMapFile:
            ReadRestAsName(material.mapFile, child);
            break;
        default:
            Skip(child);
            break;
        }
        parent.consumed += child.consumed;
    }
    LeaveWalk();
}

void C3dsReader::ReadVertexList(Model3dsObject& object, Chunk3ds& chunk) {
    uint8_t b[12];
    if (!ReadBytes(b, 2, chunk)) {
        Skip(chunk);
        return;
    }
    // The list holds no more vertices than its chunk has room for.
    uint32_t count = U16(b);
    // A count of 100 in a chunk of 44 bytes leaves (44 - 6 - 2) / 12 = 3 vertices.
    uint32_t fits = Remaining(chunk) / kVertexSize;
    if (count > fits)
        count = fits;
    object.vertices.assign(count, Model3dsVec3{0, 0, 0});
    object.vertexCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count && ReadBytes(b, kVertexSize, chunk); ++i) {
        float x = F32(b), y = F32(b + 4), z = F32(b + 8);
        // (1, 2, 3) in the file becomes (1, 3, -2). With the sign change this is a rotation and
        // not a mirror image, so triangles keep their winding.
        object.vertices[i] = Model3dsVec3{x, z, -y};
    }
    Skip(chunk);
}

// Ends without skipping the rest. Two faces use 6 + 2 + 16 = 24 bytes, and whatever follows, such
// as the face material, is then read by ReadObjectChunks as the next chunk of the parent.
void C3dsReader::ReadFaceList(Model3dsObject& object, Chunk3ds& chunk) {
    uint8_t b[8];
    if (!ReadBytes(b, 2, chunk)) {
        Skip(chunk);
        return;
    }
    uint32_t count = U16(b);
    uint32_t fits = Remaining(chunk) / 8;
    if (count > fits)
        count = fits;
    object.faces.resize(count);
    object.faceCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        ReadBytes(b, 8, chunk);
        // The last two of the 8 bytes are not kept. Corners stay unchecked here, as the vertices
        // may not be known yet.
        object.faces[i] = Model3dsFace{{U16(b), U16(b + 2), U16(b + 4)}};
    }
}

// The whole object takes the named material, and the data behind the name is passed over. With
// several such chunks the last one sets the material.
void C3dsReader::ReadFaceMaterial(Model3ds& model, Model3dsObject& object, Chunk3ds& chunk) {
    char name[kModel3dsNameSize];
    ReadName(name, chunk);
    object.material = FindMaterial(model, name);
    if (object.material >= 0 && model.materials[static_cast<size_t>(object.material)].mapFile[0] != '\0')
        object.textured = 1;
    Skip(chunk);
}

// The count is the list's own and need not match vertexCount, so users of uvs must check uvCount.
void C3dsReader::ReadUvList(Model3dsObject& object, Chunk3ds& chunk) {
    uint8_t b[8];
    if (!ReadBytes(b, 2, chunk)) {
        Skip(chunk);
        return;
    }
    uint32_t count = U16(b);
    uint32_t fits = Remaining(chunk) / kUvSize;
    if (count > fits)
        count = fits;
    object.uvs.assign(count, Model3dsUv{0, 0});
    object.uvCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count && ReadBytes(b, kUvSize, chunk); ++i)
        object.uvs[i] = Model3dsUv{F32(b), F32(b + 4)};
    Skip(chunk);
}

// Only the first sub-chunk sets the colour: three floats for the two float ids, three bytes for
// any other id. Later ones reach ReadMaterialChunks, which skips them as unknown.
void C3dsReader::ReadDiffuse(Model3dsMaterial& material, Chunk3ds& chunk) {
    Chunk3ds colour;
    if (Remaining(chunk) == 0 || !ReadChunkHeader(colour, chunk))
        return;
    uint8_t b[12];
    if (colour.id == kChunkColorF || colour.id == kChunkLinColorF) {
        if (Remaining(colour) >= 12 && ReadBytes(b, 12, colour)) {
            for (int k = 0; k < 3; ++k)
                material.diffuse[k] = ColourByte(F32(b + 4 * k));
        }
    } else if (Remaining(colour) >= 3 && ReadBytes(b, 3, colour)) {
        std::memcpy(material.diffuse, b, 3);
    }
    Skip(colour);
    chunk.consumed += colour.consumed;
}

// Keeps the order of the remaining faces. An object without vertices loses all of its faces.
void C3dsReader::DropBadFaces(Model3dsObject& object) {
    std::vector<Model3dsFace> kept;
    kept.reserve(object.faces.size());
    for (const Model3dsFace& f : object.faces) {
        bool inside = true;
        for (int32_t c : f.corner)
            inside = inside && c >= 0 && c < object.vertexCount;
        if (inside)
            kept.push_back(f);
    }
    object.faces.swap(kept);
    object.faceCount = static_cast<int32_t>(object.faces.size());
}

void C3dsReader::BuildVertexNormals(Model3dsObject& object) {
    const std::vector<Model3dsVec3>& v = object.vertices;
    std::vector<Model3dsVec3> sum(v.size(), Model3dsVec3{0, 0, 0});
    std::vector<int> uses(v.size(), 0);
    for (const Model3dsFace& f : object.faces) {
        const Model3dsVec3& a = v[f.corner[0]];
        const Model3dsVec3& b = v[f.corner[1]];
        const Model3dsVec3& c = v[f.corner[2]];
        // (A - C) x (C - B): the inward normal of a counter-clockwise face.
        float px = a.x - c.x, py = a.y - c.y, pz = a.z - c.z;
        float qx = c.x - b.x, qy = c.y - b.y, qz = c.z - b.z;
        // For A (0,0,0), B (1,0,0), C (0,1,0) p is (0,-1,0), q is (-1,1,0) and n is (0,0,-1). Its
        // length is twice the triangle's area, so large faces weigh more in the sum.
        Model3dsVec3 n{py * qz - pz * qy, pz * qx - px * qz, px * qy - py * qx};
        for (int32_t k : f.corner) {
            sum[k].x += n.x;
            sum[k].y += n.y;
            sum[k].z += n.z;
            ++uses[k];
        }
    }
    // Vertices that no face uses keep this default.
    object.normals.assign(v.size(), Model3dsVec3{0, 0, 1});
    for (size_t i = 0; i < v.size(); ++i) {
        if (uses[i] == 0)
            continue;
        // The minus turns the inward sum outward: (0,0,-1) from one face becomes (0,0,1). The
        // count itself cancels out when the length is divided away.
        float d = -static_cast<float>(uses[i]);
        double x = sum[i].x / d, y = sum[i].y / d, z = sum[i].z / d;
        double len = std::sqrt(x * x + y * y + z * z);
        // A vertex of degenerate faces only keeps the up normal.
        if (len > 0.0 && std::isfinite(len))
            object.normals[i] = Model3dsVec3{static_cast<float>(x / len), static_cast<float>(y / len),
                                             static_cast<float>(z / len)};
    }
}
