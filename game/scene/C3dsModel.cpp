/*
 * Turns a 3DS file and one image into a display list that Draw replays. BuildList runs Load, which
 * fills m_model and gives its materials their textures, then sends the objects' triangles into
 * m_list. Until BuildList has run, m_list is 0 and Draw does nothing.
 */
#include "C3dsModel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>

#include "IGl.h"

C3dsModel::C3dsModel(const char* modelFile, const char* textureFile)
    : m_modelFile(modelFile), m_textureFile(textureFile) {}

int C3dsModel::Load(const std::string& dataFolder, ITextureFiles& textures, IMessageBox* messages) {
    try {
        const std::string modelPath = dataFolder + m_modelFile;
        const std::string texturePath = dataFolder + m_textureFile;
        C3dsReader reader(messages);
        reader.ReadModelFile(m_model, modelPath.c_str());
        // Every material gets its own texture from the one image; the names
        // in the file are not used.
        for (int i = 0; i < m_model.materialCount && i < kModelTextureCount; ++i) {
            Model3dsMaterial& m = m_model.materials[i];
            // Clearing the field and copying one byte less than its size keeps mapFile
            // NUL-terminated even when the path is longer than 254 characters.
            std::memset(m.mapFile, 0, sizeof m.mapFile);
            std::strncpy(m.mapFile, texturePath.c_str(), sizeof m.mapFile - 1);
            m_textures[i] = textures.LoadMipmapTexture(texturePath.c_str());
            m.textureSlot = i;
        }
    } catch (const std::exception&) {
        // Out of memory on the way: the scene is drawn without this model.
        m_model = Model3ds();
        std::fill(std::begin(m_textures), std::end(m_textures), 0u);
    }
    return 1;
}

void C3dsModel::BuildList(IGl& gl, const std::string& dataFolder, ITextureFiles& textures, IMessageBox* messages) {
    Load(dataFolder, textures, messages);
    if (!m_list)
        m_list = gl.GenLists(1);
    // A second call reuses the list name, and the new content replaces the old.
    gl.NewList(m_list, kGlCompileAndExecute);
    gl.PushMatrix();
    for (const Model3dsObject& o : m_model.objects) {
        gl.Enable(kGlTexture2D);
        // A material of -1, or of 100 and up, binds texture 0.
        bool known = o.material >= 0 && o.material < kModelTextureCount;
        gl.BindTexture(kGlTexture2D, known ? m_textures[o.material] : 0);
        gl.Begin(kGlTriangles);
        for (const Model3dsFace& f : o.faces) {
            for (int32_t v : f.corner) {
                // The reader has dropped faces with corners outside the vertices and made one
                // normal per vertex, so only the uvs, which can be fewer, need a check.
                const Model3dsVec3& n = o.normals[v];
                gl.Normal3f(n.x, n.y, n.z);
                Model3dsUv uv = v < o.uvCount ? o.uvs[v] : Model3dsUv{0, 0};
                gl.TexCoord2f(uv.u, uv.v);
                const Model3dsVec3& p = o.vertices[v];
                gl.Vertex3f(p.x, p.y, p.z);
            }
        }
        gl.End();
    }
    gl.PopMatrix();
    gl.EndList();
}

void C3dsModel::Draw(IGl& gl) const {
    if (m_list)
        gl.CallList(m_list);
}
