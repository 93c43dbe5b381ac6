// The narrow drawing interface of the scene: the OpenGL 1.1 calls (and the two
// GLU projections) that scene code makes, so that the scene's logic runs and
// is tested without a GL context. Enumerants carry OpenGL's own values.
#pragma once

#include <cstdint>

// Declares the constants and the abstract calls through which scene code draws. Calls work on
// implicit GL state: the selected matrix stack, current colour, bound texture and enabled arrays
// persist from one call to the next, so callers must set and restore them in order. Constants
// travel as plain uint32_t, and some share a number, such as kGlLines and kGlOne, so their meaning
// depends on the parameter they are passed to.
enum GlEnum : uint32_t {
    kGlFalse = 0,
    kGlLines = 0x0001,
    kGlLineLoop = 0x0002,
    kGlTriangles = 0x0004,
    kGlQuads = 0x0007,
    kGlZero = 0,
    kGlOne = 1,
    kGlSrcAlpha = 0x0302,
    kGlOneMinusSrcAlpha = 0x0303,
    kGlFront = 0x0404,
    kGlCullFace = 0x0B44,
    kGlLighting = 0x0B50,
    kGlLightModelAmbient = 0x0B53,
    kGlDepthTest = 0x0B71,
    kGlBlend = 0x0BE2,
    kGlTexture2D = 0x0DE1,
    kGlUnsignedInt = 0x1405,
    kGlFloat = 0x1406,
    kGlAmbient = 0x1200,
    kGlDiffuse = 0x1201,
    kGlSpecular = 0x1202,
    kGlPosition = 0x1203,
    kGlShininess = 0x1601,
    kGlCompile = 0x1300,
    kGlCompileAndExecute = 0x1301,
    kGlModelview = 0x1700,
    kGlProjection = 0x1701,
    kGlModulate = 0x2100,
    kGlTextureEnvMode = 0x2200,
    kGlTextureEnv = 0x2300,
    kGlLight0 = 0x4000,
    kGlVertexArray = 0x8074,
    kGlNormalArray = 0x8075,
    kGlColorArray = 0x8076,
    kGlTextureCoordArray = 0x8078,
    kGlLightModelColorControl = 0x81F8,
    kGlSeparateSpecularColor = 0x81FA,
};

class IGl {
public:
    // Matrices.
    virtual void MatrixMode(uint32_t mode) = 0;
    virtual void LoadIdentity() = 0;
    // Saves the top of the stack chosen by MatrixMode; the matching PopMatrix must run with the
    // same mode selected.
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translatef(float x, float y, float z) = 0;
    // Multiplies onto the current matrix, so the transform issued last reaches the vertices first.
    virtual void Rotatef(float degrees, float x, float y, float z) = 0;
    virtual void Scalef(float x, float y, float z) = 0;
    // The 16 values are in column-major order, with the translation in elements 12 to 14.
    virtual void MultMatrixf(const float m[16]) = 0;
    // fovy is in degrees and aspect is width over height; zNear must be above zero.
    virtual void Perspective(double fovy, double aspect, double zNear, double zFar) = 0;
    virtual void Ortho2D(double left, double right, double bottom, double top) = 0;

    // Display lists.
    virtual uint32_t GenLists(int range) = 0;
    // Commands up to EndList are recorded; kGlCompileAndExecute also runs them at once.
    virtual void NewList(uint32_t list, uint32_t mode) = 0;
    virtual void EndList() = 0;
    virtual void CallList(uint32_t list) = 0;

    // State.
    virtual void Enable(uint32_t cap) = 0;
    virtual void Disable(uint32_t cap) = 0;
    virtual void BlendFunc(uint32_t src, uint32_t dst) = 0;
    virtual void Color3f(float r, float g, float b) = 0;
    virtual void Color4f(float r, float g, float b, float a) = 0;
    virtual void LineWidth(float width) = 0;
    virtual void Materialfv(uint32_t face, uint32_t pname, const float* params) = 0;
    virtual void Materialf(uint32_t face, uint32_t pname, float param) = 0;
    // A kGlPosition is transformed by the modelview matrix in force at the call, so set it after
    // the view is loaded.
    virtual void Lightfv(uint32_t light, uint32_t pname, const float* params) = 0;
    virtual void LightModelfv(uint32_t pname, const float* params) = 0;
    virtual void LightModeli(uint32_t pname, int param) = 0;
    virtual void TexEnvi(uint32_t target, uint32_t pname, int param) = 0;
    virtual uint32_t GenTexture() = 0;
    virtual void BindTexture(uint32_t target, uint32_t texture) = 0;

    // Vertex arrays.
    virtual void EnableClientState(uint32_t array) = 0;
    virtual void DisableClientState(uint32_t array) = 0;
    // GL reads client arrays at draw time, so the data must stay alive until DrawElements.
    virtual void VertexPointer(int size, const float* data) = 0;
    virtual void NormalPointer(const float* data) = 0;
    virtual void TexCoordPointer(int size, const float* data) = 0;
    virtual void ColorPointer(int size, const float* data) = 0;
    // count is the number of indices, not of triangles: two triangles need 6.
    virtual void DrawElements(uint32_t mode, int count, const uint32_t* indices) = 0;

    // Immediate mode.
    virtual void Begin(uint32_t mode) = 0;
    virtual void End() = 0;
    virtual void Vertex2f(float x, float y) = 0;
    virtual void Vertex3f(float x, float y, float z) = 0;
    virtual void Normal3f(float x, float y, float z) = 0;
    // Applies to the vertices that follow, so it goes before its Vertex call.
    virtual void TexCoord2f(float s, float t) = 0;
    // Captures the current colour along with the position; a colour set afterwards does not affect
    // bitmap text drawn there.
    virtual void RasterPos2f(float x, float y) = 0;

protected:
    // Protected and non-virtual, so an implementation cannot be deleted through an IGl pointer.
    ~IGl() = default;
};
