// The scene's IGl over the real OpenGL 1.1 and GLU of the platform.
#pragma once

#include "IGl.h"

// Holds no fields of its own: each call acts on the GL context current on the calling thread,
// which must exist first.
class CGlWin32 : public IGl {
public:
    void MatrixMode(uint32_t mode) override;
    void LoadIdentity() override;
    // Acts on the stack chosen by MatrixMode and needs a matching PopMatrix. The projection stack
    // may be only two deep.
    void PushMatrix() override;
    void PopMatrix() override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float degrees, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    // The sixteen values go column by column, with the translation in m[12] to m[14].
    void MultMatrixf(const float m[16]) override;
    void Perspective(double fovy, double aspect, double zNear, double zFar) override;
    void Ortho2D(double left, double right, double bottom, double top) override;
    // Returns the first of `range` consecutive names, or 0 on failure.
    uint32_t GenLists(int range) override;
    void NewList(uint32_t list, uint32_t mode) override;
    void EndList() override;
    void CallList(uint32_t list) override;
    void Enable(uint32_t cap) override;
    void Disable(uint32_t cap) override;
    void BlendFunc(uint32_t src, uint32_t dst) override;
    void Color3f(float r, float g, float b) override;
    void Color4f(float r, float g, float b, float a) override;
    void LineWidth(float width) override;
    void Materialfv(uint32_t face, uint32_t pname, const float* params) override;
    void Materialf(uint32_t face, uint32_t pname, float param) override;
    // A position is transformed by the modelview matrix of that moment, so the matrix must be set
    // before.
    void Lightfv(uint32_t light, uint32_t pname, const float* params) override;
    void LightModelfv(uint32_t pname, const float* params) override;
    void LightModeli(uint32_t pname, int param) override;
    void TexEnvi(uint32_t target, uint32_t pname, int param) override;
    uint32_t GenTexture() override;
    void BindTexture(uint32_t target, uint32_t texture) override;
    void EnableClientState(uint32_t array) override;
    void DisableClientState(uint32_t array) override;
    // GL keeps only the pointer and reads the data in DrawElements, so the array must neither move
    // nor be freed before then.
    void VertexPointer(int size, const float* data) override;
    void NormalPointer(const float* data) override;
    void TexCoordPointer(int size, const float* data) override;
    void ColorPointer(int size, const float* data) override;
    // `count` is the number of indices, not of triangles: 20 separate triangles need 60.
    void DrawElements(uint32_t mode, int count, const uint32_t* indices) override;
    void Begin(uint32_t mode) override;
    void End() override;
    void Vertex2f(float x, float y) override;
    void Vertex3f(float x, float y, float z) override;
    void Normal3f(float x, float y, float z) override;
    void TexCoord2f(float s, float t) override;
    // Goes through the current matrices; a position outside the view becomes invalid and bitmap
    // text drawn there vanishes entirely.
    void RasterPos2f(float x, float y) override;
};

extern CGlWin32 g_gl;
