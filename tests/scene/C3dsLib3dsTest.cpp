// The reader against Debian's lib3ds on the 3DS files of assimp's test
// models: every mesh object's vertices, faces and texture coordinates, and
// every material's name, diffuse colour and texture map.
#include "C3dsReader.h"

#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

const char* const kModelDir = "/usr/share/assimp/models/3DS/";
const char* const kFiles[] = {
    "CameraRollAnim.3ds", "CameraRollAnimWithChildObject.3ds", "RotatingCube.3DS",
    "TargetCameraAnim.3ds", "cube_with_diffuse_texture.3DS", "cube_with_specular_texture.3DS",
    "cubes_with_alpha.3DS", "fels.3ds", "test1.3ds",
};

// Matches by name, so the two readers may list their objects in different orders. The first match
// wins, and null means there is none.
const Model3dsObject* FindObject(const Model3ds& m, const char* name) {
    for (const Model3dsObject& o : m.objects)
        if (std::strcmp(o.name, name) == 0)
            return &o;
    return nullptr;
}

const Model3dsMaterial* FindMaterial(const Model3ds& m, const char* name) {
    for (const Model3dsMaterial& mat : m.materials)
        if (std::strcmp(mat.name, name) == 0)
            return &mat;
    return nullptr;
}

// Each file name is a parameter, so each file passes or fails as a test of its own.
class AgainstLib3ds : public ::testing::TestWithParam<const char*> {};

TEST_P(AgainstLib3ds, MeshesAndMaterialsAgree) {
    std::string path = std::string(kModelDir) + GetParam();
    Lib3dsFile* ref = lib3ds_file_load(path.c_str());
    // Stops here when the file can't be loaded, since the rest of the test follows this pointer.
    ASSERT_NE(ref, nullptr) << path << " (is assimp-testmodels installed?)";
    Model3ds model;
    C3dsReader reader;
    ASSERT_TRUE(reader.ReadModelFile(model, path.c_str()));

    // Remembers which objects were matched to a mesh, by address; the model isn't changed after
    // reading, so the addresses hold. What is left over is checked further down.
    std::set<const Model3dsObject*> meshes;
    for (Lib3dsMesh* mesh = ref->meshes; mesh; mesh = mesh->next) {
        SCOPED_TRACE(std::string(GetParam()) + " mesh " + mesh->name);
        const Model3dsObject* o = FindObject(model, mesh->name);
        ASSERT_NE(o, nullptr);
        meshes.insert(o);
        ASSERT_EQ(static_cast<Lib3dsDword>(o->vertexCount), mesh->points);
        for (Lib3dsDword i = 0; i < mesh->points; ++i) {
            const float* p = mesh->pointL[i].pos;
            // The reader turns the file's z-up axes into y-up: (1, 2, 3) becomes (1, 3, -2). Only
            // a swap and a sign are involved, so the values must be exactly equal. It is a pure
            // rotation, which is why the face corners below keep their order.
            EXPECT_EQ(o->vertices[i].x, p[0]) << i;
            EXPECT_EQ(o->vertices[i].y, p[2]) << i;
            EXPECT_EQ(o->vertices[i].z, -p[1]) << i;
            // lib3ds supplies no normals to this comparison, so just their unit length is checked.
            float len = std::sqrt(o->normals[i].x * o->normals[i].x + o->normals[i].y * o->normals[i].y +
                                  o->normals[i].z * o->normals[i].z);
            EXPECT_NEAR(len, 1.0f, 1e-5) << i;
        }
        ASSERT_EQ(static_cast<Lib3dsDword>(o->faceCount), mesh->faces);
        std::set<std::string> faceMaterials;
        for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(o->faces[f].corner[k], mesh->faceL[f].points[k]) << f;
            // An empty name means the face was given no material.
            if (mesh->faceL[f].material[0])
                faceMaterials.insert(mesh->faceL[f].material);
        }
        ASSERT_EQ(static_cast<Lib3dsDword>(o->uvCount), mesh->texels);
        for (Lib3dsDword i = 0; i < mesh->texels; ++i) {
            EXPECT_EQ(o->uvs[i].u, mesh->texelL[i][0]) << i;
            EXPECT_EQ(o->uvs[i].v, mesh->texelL[i][1]) << i;
        }
        // The reader keeps one material per object: that of the last face
        // material chunk, which is one of those lib3ds gives its faces.
        if (faceMaterials.empty()) {
            // An object whose faces name no material has index 0, not a negative marker.
            EXPECT_EQ(o->material, 0);
        } else {
            ASSERT_GE(o->material, 0);
            EXPECT_TRUE(faceMaterials.count(model.materials[o->material].name));
            EXPECT_EQ(o->textured, model.materials[o->material].mapFile[0] != '\0');
        }
    }
    // Objects that hold a camera or a light are empty objects here.
    for (const Model3dsObject& o : model.objects) {
        if (!meshes.count(&o)) {
            EXPECT_EQ(o.vertexCount, 0) << o.name;
            EXPECT_EQ(o.faceCount, 0) << o.name;
        }
    }

    int materials = 0;
    for (Lib3dsMaterial* mat = ref->materials; mat; mat = mat->next, ++materials) {
        SCOPED_TRACE(std::string(GetParam()) + " material " + mat->name);
        const Model3dsMaterial* m = FindMaterial(model, mat->name);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->mapFile, mat->texture1_map.name);
        // lib3ds gives colours as floats from 0 to 1 and the reader as whole numbers up to 255, so
        // 0.8 must match 204. Rounding absorbs the float error that truncation could turn into a
        // difference of one.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m->diffuse[k], static_cast<int>(std::lround(mat->diffuse[k] * 255.0f))) << k;
    }
    // Together with the lookup by name above, the equal count rules out extra materials in the
    // model.
    EXPECT_EQ(model.materialCount, materials);
    EXPECT_EQ(model.objectCount, static_cast<int32_t>(model.objects.size()));
    lib3ds_file_free(ref);
}

INSTANTIATE_TEST_SUITE_P(AssimpTestModels, AgainstLib3ds, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "test1.3ds" becomes "test1_3ds". The names must also stay
                             // distinct after the replacement.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

}  // namespace
