// A scene model read from a 3DS file of the data folder, every material
// textured with one image of that folder, built once into a display list.
#pragma once

#include <cstdint>
#include <string>

#include "C3dsReader.h"

class IGl;

// Makes a mip-mapped texture from a BMP file; 0 when it cannot.
class ITextureFiles {
public:
    virtual uint32_t LoadMipmapTexture(const char* path) = 0;

protected:
    ~ITextureFiles() = default;
};

const int kModelTextureCount = 100;   // materials beyond these draw untextured

class C3dsModel {
public:
    C3dsModel(const char* modelFile, const char* textureFile);

    // `dataFolder` ends with a path separator. Always 1: a model that cannot
    // be read, or runs out of memory while it is read, stays empty and draws
    // nothing.
    int Load(const std::string& dataFolder, ITextureFiles& textures, IMessageBox* messages);
    // Loads, then compiles (and so draws once) the model's list.
    void BuildList(IGl& gl, const std::string& dataFolder, ITextureFiles& textures, IMessageBox* messages);
    void Draw(IGl& gl) const;

    Model3ds m_model;
    uint32_t m_textures[kModelTextureCount] = {};
    uint32_t m_list = 0;

private:
    const char* m_modelFile;
    const char* m_textureFile;
};
