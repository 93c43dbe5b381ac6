// A bitmap font drawn at the current raster position.
#pragma once

class IFont {
public:
    virtual void FaceSize(int size, int resolution) = 0;
    virtual void Render(const wchar_t* text) = 0;
    virtual void Render(const char* text) = 0;

protected:
    ~IFont() = default;
};
