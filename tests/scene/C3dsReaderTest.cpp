// The 3DS reader on small files built chunk by chunk: the chunk walk, the
// handled chunks, the axis swap, normals, and damaged files.
#include "C3dsReader.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures3ds.h"

using namespace fixtures3ds;

namespace {

// Keeps the text and caption of each Show call in call order, so a test can check how many boxes
// appeared as well as what they said. The strings are copied, so the reader may pass pointers into
// temporary buffers.
struct RecordedBoxes : IMessageBox {
    std::vector<std::pair<std::string, std::string>> shown;
    void Show(const char* text, const char* caption) override { shown.emplace_back(text, caption); }
};

// What one read leaves behind. The flag starts as false, so a Read that no reader filled in looks
// like a failure.
struct Read {
    RecordedBoxes boxes;
    Model3ds model;
    bool ok = false;
};

// Runs the reader over a file held in memory. The reader points at the boxes inside the result, so
// it is built after the result and is gone before the caller sees it. The path is just a label
// here, and it comes back in the failure text that the tests compare.
Read ReadBytes(const Bytes& file) {
    Read r;
    C3dsReader reader(&r.boxes);
    r.ok = reader.ReadModelData(r.model, file.data(), file.size(), "mem.3DS");
    return r;
}

// Counter-clockwise seen from the file's +z, in file axes. The tests that need an object with a
// valid face, but don't care about its shape, use it with corners 0 to 2.
const std::vector<std::array<float, 3>> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// Takes the expected values in model axes, after the swap. The small tolerance is there for
// normals, which go through a square root.
void ExpectVec(const Model3dsVec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
    EXPECT_NEAR(v.z, z, 1e-6) << what;
}

TEST(C3dsReader, VersionAboveThreeWarnsOnceAndReadingGoesOn) {
    // The last version has all bits set. Compared as unsigned it would be far above 3 and warn;
    // the expected zero warnings pin down a signed comparison.
    const struct {
        uint32_t version;
        size_t warnings;
    } cases[] = {{3, 0}, {4, 1}, {0xFFFFFFFF, 0 /* -1 as a signed number */}};
    for (const auto& c : cases) {
        Read r = ReadBytes(Primary({Version(c.version)}));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.model.objectCount, 0);
        EXPECT_EQ(r.model.materialCount, 0);
        // Must stop the test on a mismatch, because the lines below index the first box.
        ASSERT_EQ(r.boxes.shown.size(), c.warnings) << c.version;
        if (c.warnings) {
            EXPECT_EQ(r.boxes.shown[0].first, "This 3DS file is over version 3 so it may load incorrectly");
            EXPECT_EQ(r.boxes.shown[0].second, "Warning");
        }
    }
}

TEST(C3dsReader, FailuresNameThePathAndLeaveTheModelEmpty) {
    {
        RecordedBoxes boxes;
        Model3ds model;
        C3dsReader reader(&boxes);
        EXPECT_FALSE(reader.ReadModelFile(model, "/nonexistent/cue.3DS"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].first, "Unable to find the file: /nonexistent/cue.3DS!");
        EXPECT_EQ(boxes.shown[0].second, "Error");
    }
    // Three ways to have no primary chunk: a well-formed chunk with another id, three bytes where
    // the header needs six, and no bytes at all.
    const Bytes notPrimary[] = {
        Chunk(0x3D3D, Object("box", {Vertices(kTriangle)})),
        Bytes{0x4D, 0x4D, 0x10},   // shorter than a header
        Bytes{},
    };
    for (const Bytes& file : notPrimary) {
        Read r = ReadBytes(file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.model.objectCount, 0);
        EXPECT_TRUE(r.model.objects.empty());
        ASSERT_EQ(r.boxes.shown.size(), 1u);
        EXPECT_EQ(r.boxes.shown[0].first, "Unable to load PRIMARY chuck from file: mem.3DS!");
    }
}

TEST(C3dsReader, ReadsAFileFromDisk) {
    Bytes file = Primary({Version(3), MeshData({Object("tri", {Vertices(kTriangle), Faces({{0, 1, 2}})})})});
    std::string path = ::testing::TempDir() + "reader-disk.3DS";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    // The file has to be closed before it is read, or its bytes could still sit in the stream's
    // buffer.
    std::fclose(f);
    Model3ds model;
    // Built without a message box, which is optional. Version 3 and an existing path give it
    // nothing to report.
    C3dsReader reader;
    EXPECT_TRUE(reader.ReadModelFile(model, path.c_str()));
    ASSERT_EQ(model.objectCount, 1);
    EXPECT_STREQ(model.objects[0].name, "tri");
    EXPECT_EQ(model.objects[0].faceCount, 1);
    std::remove(path.c_str());
}

TEST(C3dsReader, SwapsAxesAndBuildsOutwardNormals) {
    // A square in the file's x-y plane, counter-clockwise seen from +z.
    Read r = ReadBytes(Primary({MeshData({Object("sq", {
        Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 3}}),
        Faces({{0, 1, 2}, {0, 2, 3}}),
    })})}));
    // The checks below index the object and its fifth vertex, so both counts are asserted first.
    ASSERT_EQ(r.model.objectCount, 1);
    const Model3dsObject& o = r.model.objects[0];
    ASSERT_EQ(o.vertexCount, 5);
    ExpectVec(o.vertices[2], 1, 0, -1, "(1,1,0)");
    ExpectVec(o.vertices[3], 0, 0, -1, "(0,1,0)");
    // Three different coordinates show the whole mapping: file (x, y, z) becomes model (x, z, -y),
    // so (1, 2, 3) becomes (1, 3, -2). The sign change keeps the axes right-handed, so the winding
    // still gives outward normals.
    ExpectVec(o.vertices[4], 1, 3, -2, "(1,2,3)");
    for (int i = 0; i < 4; ++i)
        ExpectVec(o.normals[i], 0, 1, 0, "square corner");
    // With no face to add up, the normal falls back to +z in model axes; it is not left at zero
    // length.
    ExpectVec(o.normals[4], 0, 0, 1, "a vertex no face uses");
    EXPECT_EQ(o.material, 0) << "no face material chunk";
}

TEST(C3dsReader, NormalsAverageTheFacesAroundAVertex) {
    // Two faces meeting at a right angle along the file's x axis.
    Read r = ReadBytes(Primary({MeshData({Object("fold", {
        Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
        Faces({{0, 1, 2}, {0, 3, 1}}),
    })})}));
    const Model3dsObject& o = r.model.objects[0];
    // Face 1 faces the file's +z (model +y), face 2 the file's +y (model -z).
    float s = std::sqrt(0.5f);
    // The sum of the two face normals is (0, 1, -1), of length sqrt(2), so each part becomes
    // sqrt(0.5), about 0.707. Both triangles have the same area, so the expected value is the same
    // whether or not faces are weighted by area.
    ExpectVec(o.normals[0], 0, s, -s, "shared corner");
    ExpectVec(o.normals[1], 0, s, -s, "shared corner");
    ExpectVec(o.normals[2], 0, 1, 0, "face 1 only");
    ExpectVec(o.normals[3], 0, 0, -1, "face 2 only");

    // Three points on one line have a zero cross product. Dividing by its length would give NaN,
    // so the same fallback normal as for an unused vertex is expected.
    Read d = ReadBytes(Primary({MeshData({Object("flat", {
        Vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), Faces({{0, 1, 2}})})})}));
    for (const Model3dsVec3& n : d.model.objects[0].normals)
        ExpectVec(n, 0, 0, 1, "degenerate face");
}

TEST(C3dsReader, FaceListSubChunksAreReadByTheObjectWalk) {
    // The face material chunk lies inside the face list, behind the face records. The reader has
    // to go on right after the last record to find it, and must pass over the 0x4150 chunk without
    // losing its place. Object b then shows that nothing of a leaked into it.
    Read r = ReadBytes(Primary({MeshData({
        Material("red", {Diffuse({Colour24(200, 10, 20)})}),
        Material("wood", {TextureMap("wood.bmp")}),
        Object("a", {Vertices(kTriangle),
                     Faces({{0, 1, 2}}, {FaceMaterial("wood"), Chunk(0x4150, Bytes(4, 0xEE))})}),
        Object("b", {Vertices(kTriangle), Faces({{2, 1, 0}}, {FaceMaterial("red")})}),
    })}));
    ASSERT_EQ(r.model.objectCount, 2);
    ASSERT_EQ(r.model.materialCount, 2);
    const Model3dsObject& a = r.model.objects[0];
    EXPECT_EQ(a.material, 1);
    EXPECT_EQ(a.textured, 1);
    EXPECT_EQ(a.faceCount, 1);
    const Model3dsObject& b = r.model.objects[1];
    EXPECT_STREQ(b.name, "b") << "the walk of object a ended at its end";
    EXPECT_EQ(b.material, 0);
    EXPECT_EQ(b.textured, 0);
    // Corners keep the order of the file. Reordering them would flip the face and its normal.
    EXPECT_EQ(b.faces[0].corner[0], 2);
    EXPECT_STREQ(r.model.materials[1].mapFile, "wood.bmp");
    // The slot is 0 although this material has index 1: the untextured "red" before it takes no
    // slot.
    EXPECT_EQ(r.model.materials[1].textureSlot, 0);
}

TEST(C3dsReader, FaceMaterialMatching) {
    // A name is looked up when its face material chunk is read, among the materials known by then,
    // and with case respected. No match gives -1. A later chunk replaces the index, but the
    // textured flag is not cleared again: "tex" then "plain" ends as material 1 with textured 1.
    const struct {
        const char* what;
        Bytes file;
        int material;
        int textured;
    } cases[] = {
        {"named before any material",
         Primary({MeshData({Object("o", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("m")})}),
                            Material("m", {})})}),
         -1, 0},
        {"no such material", Primary({MeshData({Material("m", {}),
            Object("o", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("M")})})})}),
         -1, 0},
        {"the last of several counts; textured stays",
         Primary({MeshData({Material("tex", {TextureMap("t.bmp")}), Material("plain", {}),
                            Object("o", {Vertices(kTriangle),
                                         Faces({{0, 1, 2}}, {FaceMaterial("tex"), FaceMaterial("plain")})})})}),
         1, 1},
        {"first of two equal names", Primary({MeshData({Material("m", {}), Material("m", {}),
            Object("o", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("m")})})})}),
         0, 0},
    };
    for (const auto& c : cases) {
        Read r = ReadBytes(c.file);
        ASSERT_EQ(r.model.objectCount, 1) << c.what;
        EXPECT_EQ(r.model.objects[0].material, c.material) << c.what;
        EXPECT_EQ(r.model.objects[0].textured, c.textured) << c.what;
    }
}

TEST(C3dsReader, DiffuseTakesTheFirstColourSubChunk) {
    // Float channels are scaled by 255 and rounded, so 0.5 gives 127.5 and then 128. Values out of
    // range are clamped, 2.0 to 255 and -1.0 to 0, and NaN becomes 0. A chunk with two of the
    // three bytes sets no channel at all, not just the first two.
    const struct {
        const char* what;
        Bytes diffuse;
        uint8_t rgb[3];
    } cases[] = {
        {"bytes", Diffuse({Colour24(1, 2, 3)}), {1, 2, 3}},
        {"two sub-chunks", Diffuse({Colour24(10, 20, 30), Colour24(90, 91, 92, 0x0012)}), {10, 20, 30}},
        {"floats", Diffuse({ColourF(1.0f, 0.5f, 0.0f)}), {255, 128, 0}},
        {"linear floats out of range", Diffuse({ColourF(2.0f, -1.0f, NAN, 0x0013)}), {255, 0, 0}},
        {"sub-chunk longer than a colour", Diffuse({Chunk(0x0011, Bytes{4, 5, 6, 7, 8})}), {4, 5, 6}},
        {"sub-chunk shorter than a colour", Diffuse({Chunk(0x0011, Bytes{4, 5})}), {0, 0, 0}},
        {"empty colour chunk", Diffuse({}), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The texture map and the second material follow the colour under test. They are read
        // correctly only if the walk resumes at the end of the colour chunk, whatever the colour
        // reader consumed.
        Read r = ReadBytes(Primary({MeshData({
            Material("a", {c.diffuse, TextureMap("a.bmp")}),
            Material("b", {Diffuse({Colour24(7, 7, 7)})}),
        })}));
        ASSERT_EQ(r.model.materialCount, 2) << c.what;
        const Model3dsMaterial& a = r.model.materials[0];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.diffuse[k], c.rgb[k]) << c.what << " channel " << k;
        EXPECT_STREQ(a.mapFile, "a.bmp") << c.what << ": the chunk after the colour";
        EXPECT_STREQ(r.model.materials[1].name, "b") << c.what;
        EXPECT_EQ(r.model.materials[1].diffuse[0], 7) << c.what;
    }
}

TEST(C3dsReader, MeshDataSkipsItsFirstSubChunkWhateverItIs) {
    // An object as the first sub-chunk is passed over; an empty container
    // skips nothing, so the object after it is read.
    Bytes first = Object("hidden", {Vertices(kTriangle)});
    // The mesh data is built by hand because the MeshData fixture would put a version chunk first,
    // and that would be the one skipped. "after" lies directly in the primary chunk. If the empty
    // container still skipped one chunk, it would take that object.
    Read r = ReadBytes(Primary({Chunk(0x3D3D, Join({first, Object("seen", {Vertices(kTriangle)})})),
                                Chunk(0x3D3D, {}), Object("after", {})}));
    ASSERT_EQ(r.model.objectCount, 2);
    EXPECT_STREQ(r.model.objects[0].name, "seen");
    EXPECT_STREQ(r.model.objects[1].name, "after");
}

TEST(C3dsReader, LongNamesAreCutAndNamesStayInTheirChunk) {
    // Longer than the 254 characters the reader keeps. Names are cut the same way in materials,
    // objects and face materials, so two long names that agree in their first 254 characters match
    // each other.
    std::string longName(400, 'n');
    Read r = ReadBytes(Primary({MeshData({
        Material(longName, {TextureMap(std::string(300, 'f'))}),
        Object(longName, {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial(longName)})}),
        // An object chunk that ends inside its name: the name stops there.
        Chunk(0x4000, Bytes{'a', 'b', 'c'}),
        Material("next", {}),
    })}));
    ASSERT_EQ(r.model.materialCount, 2);
    ASSERT_EQ(r.model.objectCount, 2);
    EXPECT_EQ(std::string(r.model.materials[0].name), std::string(254, 'n'));
    EXPECT_EQ(std::string(r.model.materials[0].mapFile), std::string(254, 'f'));
    EXPECT_EQ(std::string(r.model.objects[0].name), std::string(254, 'n'));
    EXPECT_EQ(r.model.objects[0].material, 0) << "cut names still match";
    EXPECT_STREQ(r.model.objects[1].name, "abc");
    // The name "abc" has no terminator. Had the reader looked for one past the end of the chunk,
    // it would have eaten into this material's header.
    EXPECT_STREQ(r.model.materials[1].name, "next");
}

TEST(C3dsReader, ListsLongerOrShorterThanTheirCounts) {
    // A list gets the smaller of its count and the number of whole entries stored. Here 24 bytes
    // follow the count, and at 12 bytes a vertex that makes two, not three.
    Bytes shortVerts;   // count 3, only two vertices stored
    chunk3ds::PutU16(shortVerts, 3);
    for (float f : {5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f})
        chunk3ds::PutF32(shortVerts, f);
    Bytes longUvs;      // count 1, two pairs stored
    chunk3ds::PutU16(longUvs, 1);
    for (float f : {0.25f, 0.75f, 9.0f, 9.0f})
        chunk3ds::PutF32(longUvs, f);
    // Eleven bytes follow the count. At 8 bytes a pair that is one whole pair, and the last three
    // bytes are ignored.
    Bytes shortUvs;     // count 65535, one pair and a few bytes stored
    chunk3ds::PutU16(shortUvs, 65535);
    for (float f : {0.5f, 0.125f})
        chunk3ds::PutF32(shortUvs, f);
    shortUvs.insert(shortUvs.end(), {1, 2, 3});
    Read r = ReadBytes(Primary({MeshData({Object("o", {
        Chunk(0x4110, shortVerts), Chunk(0x4140, longUvs), Faces({{0, 1, 2}, {1, 0, 1}}),
    }), Object("u", {Chunk(0x4140, shortUvs)}), Object("next", {})})}));
    ASSERT_EQ(r.model.objectCount, 3);
    const Model3dsObject& o = r.model.objects[0];
    // A list holds no more entries than its chunk has room for.
    ASSERT_EQ(o.vertexCount, 2);
    ASSERT_EQ(o.vertices.size(), 2u);
    // The second stored vertex is (8, 9, 10) in the file, and the axis swap turns it into (8, 10,
    // -9).
    ExpectVec(o.vertices[1], 8, 10, -9, "second stored vertex");
    // Face {0, 1, 2} needs vertex 2, which was never stored, while {1, 0, 1} uses the two that
    // exist and stays.
    ASSERT_EQ(o.faceCount, 1) << "the face on the missing vertex is dropped";
    ASSERT_EQ(o.uvCount, 1);
    ASSERT_EQ(o.uvs.size(), 1u);
    EXPECT_EQ(o.uvs[0].u, 0.25f);
    EXPECT_EQ(o.uvs[0].v, 0.75f);
    const Model3dsObject& u = r.model.objects[1];
    ASSERT_EQ(u.uvCount, 1);
    EXPECT_EQ(u.uvs[0].u, 0.5f);
    EXPECT_EQ(u.uvs[0].v, 0.125f);
    EXPECT_STREQ(r.model.objects[2].name, "next");
}

TEST(C3dsReader, ListsClaimingTheMostFromNothingCostNothing) {
    // Thousands of objects whose lists claim 65535 entries and hold none: a
    // file of some 60 KB that must not become gigabytes of zeroed vertices.
    Bytes claim;
    // Each list is a count and nothing more. At 12 bytes a vertex, 65535 of them take about 786
    // KB, so 2000 objects would need some 1.5 GB for vertices alone if the reader sized its
    // vectors by the count.
    chunk3ds::PutU16(claim, 65535);
    Bytes objects;
    for (int i = 0; i < 2000; ++i)
        chunk3ds::Append(objects, Object("o", {Chunk(0x4110, claim), Chunk(0x4140, claim)}));
    Bytes file = Primary({MeshData({objects})});
    Read r = ReadBytes(file);
    ASSERT_EQ(r.model.objectCount, 2000);
    // Adds up the real vector sizes, since a count of 0 alone would not show that the vectors were
    // left empty.
    size_t held = 0;
    for (const Model3dsObject& o : r.model.objects) {
        EXPECT_EQ(o.vertexCount, 0);
        EXPECT_EQ(o.uvCount, 0);
        held += o.vertices.size() + o.normals.size() + o.uvs.size();
    }
    EXPECT_EQ(held, 0u);
}

TEST(C3dsReader, ASecondListReplacesTheFirst) {
    // The vertex list shrinks from four to three and the coordinate list grows from one to three,
    // so both appending to and merging with the first list would show in the counts. The normals
    // have to follow the new vertex count.
    Read r = ReadBytes(Primary({MeshData({Object("o", {
        Vertices({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}), Uvs({{1, 1}}),
        Vertices(kTriangle), Uvs({{0, 0}, {1, 0}, {0, 1}}), Faces({{0, 1, 2}}),
    })})}));
    const Model3dsObject& o = r.model.objects[0];
    EXPECT_EQ(o.vertexCount, 3);
    EXPECT_EQ(o.vertices.size(), 3u);
    EXPECT_EQ(o.normals.size(), 3u);
    EXPECT_EQ(o.uvCount, 3);
    EXPECT_EQ(o.uvs[2].v, 1.0f);
}

TEST(C3dsReader, BadFacesAreDropped) {
    // Two records of 8 bytes each are stored, so the list ends after two faces whatever the count
    // says.
    Bytes tooMany = FaceRecords({{0, 1, 2}, {2, 1, 0}}, 500);   // claims 500, holds 2
    Read r = ReadBytes(Primary({MeshData({
        Object("count", {Vertices(kTriangle), Chunk(0x4120, tooMany)}),
        Object("corners", {Vertices(kTriangle), Faces({{0, 1, 2}, {0, 1, 3}, {65535, 0, 1}, {2, 0, 1}})}),
        Object("before vertices", {Faces({{0, 1, 2}}), Vertices(kTriangle)}),
    })}));
    ASSERT_EQ(r.model.objectCount, 3);
    EXPECT_EQ(r.model.objects[0].faceCount, 2);
    EXPECT_EQ(r.model.objects[0].faces.size(), 2u);
    const Model3dsObject& c = r.model.objects[1];
    ASSERT_EQ(c.faceCount, 2);
    // Corners 3 and 65535 lie outside the three vertices, so the second and third faces go. The
    // kept ones close up, and the fourth face of the file, {2, 0, 1}, becomes index 1.
    EXPECT_EQ(c.faces[1].corner[0], 2);
    EXPECT_EQ(r.model.objects[2].faceCount, 1) << "corners are judged once the object is read";
}

TEST(C3dsReader, ChunkLengthsAreClampedToTheirParent) {
    // The vertex list claims far more than its object holds; the object and
    // the material after it are still read.
    Bytes verts = Vertices(kTriangle);
    // The length is the little-endian number in bytes 2 to 5 of the header, so this makes it
    // 0x7F7F7F, over 8 million, in place of 44. Clamped to the object, the chunk also covers the
    // 16 bytes of the face list and has room for four vertices, but the count still limits the
    // list to three.
    verts[2] = verts[3] = verts[4] = 0x7F;
    Read r = ReadBytes(Primary({MeshData({
        Object("o", {verts, Faces({{0, 1, 2}})}),
        Material("after", {}),
    })}));
    ASSERT_EQ(r.model.objectCount, 1);
    EXPECT_EQ(r.model.objects[0].vertexCount, 3);
    EXPECT_EQ(r.model.objects[0].faceCount, 0) << "the face list lay inside the vertex list's claim";
    ASSERT_EQ(r.model.materialCount, 1);
    EXPECT_STREQ(r.model.materials[0].name, "after");

    // Child chunks shorter than their header and parents with a few bytes
    // left over end their walk without reading the next sibling's bytes.
    Read s = ReadBytes(Primary({MeshData({
        Chunk(0x4000, Join({chunk3ds::NameContent("tiny"), Chunk(0x4100, {}, 2), Bytes{1, 2, 3}})),
        Material("still", {}),
    })}));
    ASSERT_EQ(s.model.objectCount, 1);
    EXPECT_STREQ(s.model.objects[0].name, "tiny");
    ASSERT_EQ(s.model.materialCount, 1);
    EXPECT_STREQ(s.model.materials[0].name, "still");
}

// `depth` chunks of `id`, each holding `lead` and then the next, the last
// holding `inner`.
Bytes Nested(uint16_t id, const Bytes& lead, size_t depth, const Bytes& inner) {
    Bytes b;
    b.reserve(depth * (6 + lead.size()) + inner.size());
    for (size_t k = 0; k < depth; ++k) {
        chunk3ds::PutU16(b, id);
        chunk3ds::PutU32(b, static_cast<uint32_t>((depth - k) * (6 + lead.size()) + inner.size()));
        chunk3ds::Append(b, lead);
    }
    chunk3ds::Append(b, inner);
    return b;
}

// Reads on a thread with a 1 MB stack, what a Windows program's threads get.
Read ReadOnSmallStack(const Bytes& file) {
    // Lives on the caller's stack and is shared with the thread, which is fine because the join
    // below comes before the function returns. If the thread can't be started, the result keeps
    // its defaults and the caller's checks fail.
    struct Job {
        const Bytes* file;
        Read result;
    } job{&file, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    // Captures nothing, so that it converts to the plain function pointer pthread_create takes;
    // the job comes in through the argument.
    auto run = [](void* p) -> void* {
        Job* j = static_cast<Job*>(p);
        j->result = ReadBytes(*j->file);
        return nullptr;
    };
    if (pthread_create(&thread, &attr, run, &job) == 0)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return job.result;
}

TEST(C3dsReader, DeepNestingIsPassedOverAndWhatFollowsIsRead) {
    // Each kind of container the walk enters, nested far deeper than any
    // real file; the chunk after the nest is still read.
    const Bytes version = Chunk(0x3D3E, chunk3ds::U32Content(3));
    auto objectNest = [&](size_t depth) {
        return Primary({MeshData({Chunk(0x4000, Join({chunk3ds::NameContent("deep"),
                                                      Nested(0x4100, {}, depth, Vertices(kTriangle))})),
                                  Material("after", {})})});
    };
    auto materialNest = [&](size_t depth) {
        return Primary({MeshData({Chunk(0xAFFF, Join({Chunk(0xA000, chunk3ds::NameContent("deep")),
                                                      Nested(0xA200, {}, depth, Chunk(0xA300, chunk3ds::NameContent("deep.bmp")))})),
                                  Object("after", {Vertices(kTriangle)})})});
    };
    auto meshDataNest = [&](size_t depth) {
        return Primary({Nested(0x3D3D, version, depth, Material("inner", {})), Material("after", {})});
    };
    // At 200000 levels a 1 MB stack leaves about 5 bytes a level, so a walk that recursed without
    // a limit would overflow it. At 30 levels the innermost content must still be reached.
    for (size_t depth : {size_t(30), size_t(200000)}) {
        SCOPED_TRACE(depth);
        const bool read = depth < 60;   // a nest real files could have is read whole
        Read o = ReadOnSmallStack(objectNest(depth));
        EXPECT_TRUE(o.ok);
        ASSERT_EQ(o.model.objectCount, 1);
        EXPECT_STREQ(o.model.objects[0].name, "deep");
        // The object itself is kept in both cases, since its name comes before the nest. Just the
        // vertex list at the bottom is lost when the nest is too deep.
        EXPECT_EQ(o.model.objects[0].vertexCount, read ? 3 : 0);
        ASSERT_EQ(o.model.materialCount, 1);
        EXPECT_STREQ(o.model.materials[0].name, "after");

        Read m = ReadOnSmallStack(materialNest(depth));
        ASSERT_EQ(m.model.materialCount, 1);
        EXPECT_STREQ(m.model.materials[0].mapFile, read ? "deep.bmp" : "");
        ASSERT_EQ(m.model.objectCount, 1);
        EXPECT_EQ(m.model.objects[0].vertexCount, 3);

        Read d = ReadOnSmallStack(meshDataNest(depth));
        // The shallow nest gives "inner" and "after"; from the deep one "inner" is lost. "after"
        // stands beside the nest in the primary chunk.
        ASSERT_EQ(d.model.materialCount, read ? 2 : 1);
        EXPECT_STREQ(d.model.materials.back().name, "after");
    }
}

TEST(C3dsReader, FaceMaterialsAmongManyMaterials) {
    Bytes materials;
    // Material "mN" gets index N. The second "m7" is then 3000, "tex" 3001 and "late" 3002, which
    // makes 3003 in all.
    for (int i = 0; i < 3000; ++i)
        chunk3ds::Append(materials, Material("m" + std::to_string(i), {}));
    chunk3ds::Append(materials, Material("m7", {TextureMap("seven.bmp")}));   // a second "m7": the first counts
    chunk3ds::Append(materials, Material("tex", {TextureMap("t.bmp")}));
    Read r = ReadBytes(Primary({MeshData({
        materials,
        Object("first of a name", {FaceMaterial("m7")}),
        Object("last of many", {FaceMaterial("m2999")}),
        Object("unknown", {FaceMaterial("m3000")}),
        Object("the last face material counts", {FaceMaterial("tex"), FaceMaterial("m1")}),
        Object("before its material", {FaceMaterial("late")}),
        Material("late", {}),
        Object("after its material", {FaceMaterial("late")}),
    })}));
    ASSERT_EQ(r.model.materialCount, 3003);
    ASSERT_EQ(r.model.objectCount, 6);
    // Pairs of material index and textured flag, in the order of the objects above. "m3000" gives
    // -1 although a material with index 3000 exists, because that one is named "m7". In the fourth
    // pair the index comes from "m1" and the flag from "tex".
    const int want[][2] = {{7, 0}, {2999, 0}, {-1, 0}, {1, 1}, {-1, 0}, {3002, 0}};
    for (size_t k = 0; k < 6; ++k) {
        const Model3dsObject& o = r.model.objects[k];
        EXPECT_EQ(o.material, want[k][0]) << o.name;
        EXPECT_EQ(o.textured, want[k][1]) << o.name;
    }

    // Reading another file into the same model finds the materials already there.
    Model3ds model = r.model;
    Bytes more = Primary({MeshData({Object("second file", {FaceMaterial("m5")})})});
    C3dsReader reader;
    ASSERT_TRUE(reader.ReadModelData(model, more.data(), more.size(), "more.3DS"));
    EXPECT_EQ(model.objects.back().material, 5);
}

// Each record costs some hundred bytes however small its chunk: beyond the
// caps the chunks are passed over, and what follows them is still read.
TEST(C3dsReader, ObjectsAndMaterialsBeyondTheirCapsArePassedOver) {
    const struct {
        Crafted kind;
        bool objects;
        const char* name;
    } kinds[] = {{Crafted::kBareObjects, true, ""},
                 {Crafted::kNamedObjects, true, "a"},
                 {Crafted::kBareMaterials, false, ""},
                 {Crafted::kNamedMaterials, false, "a"}};
    // One record of each kind, so whichever kind is being crafted, the other must still be read,
    // exactly once.
    const Bytes tail = chunk3ds::Join({Material("tail material", {}),
                                       Object("tail object", {Vertices(kTriangle), Faces({{0, 1, 2}})})});
    for (const auto& k : kinds) {
        const size_t cap = k.objects ? kMaxModelObjects : kMaxModelMaterials;
        // The counts sit closely around the cap. With cap - 1 crafted records the tail's record
        // takes the last free place; with cap it is the first to be passed over.
        for (size_t count : {size_t{1}, cap - 1, cap, cap + 1, size_t{2000000}}) {
            Read r = ReadBytes(CraftedRecords(k.kind, count, tail));
            ASSERT_TRUE(r.ok);
            const size_t crafted = k.objects ? r.model.objects.size() : r.model.materials.size();
            const size_t other = k.objects ? r.model.materials.size() : r.model.objects.size();
            // The tail's record of the crafted kind comes last: it counts only below the cap.
            EXPECT_EQ(crafted, std::min(count + 1, cap)) << k.name << " " << count;
            EXPECT_EQ(other, 1u) << "the walk goes on past the cap";
            EXPECT_EQ(static_cast<size_t>(r.model.objectCount), r.model.objects.size());
            EXPECT_EQ(static_cast<size_t>(r.model.materialCount), r.model.materials.size());
            const char* first = k.objects ? r.model.objects[0].name : r.model.materials[0].name;
            EXPECT_STREQ(first, k.name);
            const Model3dsObject& last = r.model.objects.back();
            // With the places used up by crafted objects, the last one kept is a crafted one and
            // the tail object is missing. In the other cases, including those that craft
            // materials, the tail object is last and complete.
            if (k.objects && count >= cap) {
                EXPECT_STREQ(last.name, k.name);
            } else {
                EXPECT_STREQ(last.name, "tail object");
                EXPECT_EQ(last.faceCount, 1);
            }
        }
    }
}

// The file is read into memory: what is larger than the cap, an endless
// device included, is not read at all.
TEST(C3dsReader, FilesBeyondTheSizeCapAreNotRead) {
    const std::string path = ::testing::TempDir() + "reader-size.3DS";
    // The cap itself is still allowed; one byte more is refused.
    for (size_t size : {kMaxModelFileBytes, kMaxModelFileBytes + 1}) {
        // A primary chunk as long as the file, zeros after its header (a sparse file).
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        Bytes head;
        chunk3ds::PutU16(head, 0x4D4D);
        chunk3ds::PutU32(head, static_cast<uint32_t>(size));
        std::fwrite(head.data(), 1, head.size(), f);
        // Seeking to the last byte and writing just that one gives the file its exact size without
        // writing the zeros in between.
        ASSERT_EQ(std::fseek(f, static_cast<long>(size - 1), SEEK_SET), 0);
        std::fputc(0, f);
        std::fclose(f);
        RecordedBoxes boxes;
        Model3ds model;
        C3dsReader reader(&boxes);
        EXPECT_EQ(reader.ReadModelFile(model, path.c_str()), size <= kMaxModelFileBytes) << size;
        EXPECT_EQ(model.objectCount, 0);
        // Being too large fails without a box, unlike a missing file or a missing primary chunk.
        EXPECT_TRUE(boxes.shown.empty());
    }
    std::remove(path.c_str());
    // A device without an end, so the reader has to stop on its own. Where it can't be opened this
    // part is skipped.
    if (FILE* endless = std::fopen("/dev/zero", "rb")) {
        std::fclose(endless);
        RecordedBoxes boxes;
        Model3ds model;
        C3dsReader reader(&boxes);
        EXPECT_FALSE(reader.ReadModelFile(model, "/dev/zero"));
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST(C3dsReader, TruncatedFilesEndTheWalk) {
    Bytes whole = Primary({Version(3), MeshData({
        Material("m", {Diffuse({Colour24(1, 2, 3)}), TextureMap("m.bmp")}),
        Object("o", {Vertices(kTriangle), Uvs({{0, 0}, {1, 0}, {0, 1}}), Faces({{0, 1, 2}}, {FaceMaterial("m")})}),
    })});
    // Starts at 6, the length of the primary header, since anything shorter is a failed read. From
    // there on the primary chunk claims more than is left, is clamped to the data, and the read
    // succeeds with whatever was complete.
    for (size_t n = 6; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        Read r = ReadBytes(cut);
        EXPECT_TRUE(r.ok) << n;
        EXPECT_LE(r.model.objectCount, 1) << n;
        for (const Model3dsObject& o : r.model.objects) {
            EXPECT_EQ(o.vertices.size(), static_cast<size_t>(o.vertexCount));
            EXPECT_EQ(o.normals.size(), o.vertices.size());
            // What code that draws the model can rely on, wherever the file was cut: each corner
            // of a kept face is an index below the vertex count, and there is one normal per
            // vertex.
            for (const Model3dsFace& f : o.faces)
                for (int32_t k : f.corner)
                    EXPECT_LT(k, o.vertexCount);
        }
    }
}

}  // namespace
