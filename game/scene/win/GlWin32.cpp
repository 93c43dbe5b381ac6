/*
 * Forwards the scene's drawing calls one to one to OpenGL and GLU. Enum values pass through
 * unchanged, so the IGl constants must equal GL's own. No call checks glGetError, so a rejected
 * call goes unnoticed here. The wrapper adds only fixed choices: float arrays without gaps, 32-bit
 * indices and one texture name at a time.
 */
#include "GlWin32.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

CGlWin32 g_gl;

void CGlWin32::MatrixMode(uint32_t mode) { glMatrixMode(mode); }
void CGlWin32::LoadIdentity() { glLoadIdentity(); }
void CGlWin32::PushMatrix() { glPushMatrix(); }
void CGlWin32::PopMatrix() { glPopMatrix(); }
void CGlWin32::Translatef(float x, float y, float z) { glTranslatef(x, y, z); }
void CGlWin32::Rotatef(float d, float x, float y, float z) { glRotatef(d, x, y, z); }
void CGlWin32::Scalef(float x, float y, float z) { glScalef(x, y, z); }
void CGlWin32::MultMatrixf(const float m[16]) { glMultMatrixf(m); }
// GLU takes the vertical field of view in degrees, and both plane distances must be positive. The
// result multiplies the current matrix, so LoadIdentity normally comes first.
void CGlWin32::Perspective(double f, double a, double n, double fa) { gluPerspective(f, a, n, fa); }
void CGlWin32::Ortho2D(double l, double r, double b, double t) { gluOrtho2D(l, r, b, t); }
uint32_t CGlWin32::GenLists(int range) { return glGenLists(range); }
// Commands up to EndList go into the list. Client array calls such as VertexPointer are not
// recorded but run at once.
void CGlWin32::NewList(uint32_t list, uint32_t mode) { glNewList(list, mode); }
void CGlWin32::EndList() { glEndList(); }
void CGlWin32::CallList(uint32_t list) { glCallList(list); }
void CGlWin32::Enable(uint32_t cap) { glEnable(cap); }
void CGlWin32::Disable(uint32_t cap) { glDisable(cap); }
void CGlWin32::BlendFunc(uint32_t s, uint32_t d) { glBlendFunc(s, d); }
void CGlWin32::Color3f(float r, float g, float b) { glColor3f(r, g, b); }
void CGlWin32::Color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void CGlWin32::LineWidth(float w) { glLineWidth(w); }
void CGlWin32::Materialfv(uint32_t f, uint32_t p, const float* v) { glMaterialfv(f, p, v); }
void CGlWin32::Materialf(uint32_t f, uint32_t p, float v) { glMaterialf(f, p, v); }
void CGlWin32::Lightfv(uint32_t l, uint32_t p, const float* v) { glLightfv(l, p, v); }
void CGlWin32::LightModelfv(uint32_t p, const float* v) { glLightModelfv(p, v); }
void CGlWin32::LightModeli(uint32_t p, int v) { glLightModeli(p, v); }
void CGlWin32::TexEnvi(uint32_t t, uint32_t p, int v) { glTexEnvi(t, p, v); }
uint32_t CGlWin32::GenTexture() {
    // Stays 0, GL's default texture, if glGenTextures fails and writes nothing.
    GLuint t = 0;
    glGenTextures(1, &t);
    return t;
}
void CGlWin32::BindTexture(uint32_t t, uint32_t tex) { glBindTexture(t, tex); }
void CGlWin32::EnableClientState(uint32_t a) { glEnableClientState(a); }
void CGlWin32::DisableClientState(uint32_t a) { glDisableClientState(a); }
// Stride 0 means tightly packed elements, so size 3 reads x, y, z triples back to back.
void CGlWin32::VertexPointer(int size, const float* d) { glVertexPointer(size, GL_FLOAT, 0, d); }
void CGlWin32::NormalPointer(const float* d) { glNormalPointer(GL_FLOAT, 0, d); }
void CGlWin32::TexCoordPointer(int size, const float* d) { glTexCoordPointer(size, GL_FLOAT, 0, d); }
void CGlWin32::ColorPointer(int size, const float* d) { glColorPointer(size, GL_FLOAT, 0, d); }
// GL_UNSIGNED_INT matches the uint32_t indices; a narrower index table would be misread.
void CGlWin32::DrawElements(uint32_t mode, int count, const uint32_t* i) { glDrawElements(mode, count, GL_UNSIGNED_INT, i); }
// Until End, GL accepts only per-vertex calls such as colour, normal, texture coordinate and
// vertex; a matrix change or BindTexture in between is an error.
void CGlWin32::Begin(uint32_t mode) { glBegin(mode); }
void CGlWin32::End() { glEnd(); }
void CGlWin32::Vertex2f(float x, float y) { glVertex2f(x, y); }
void CGlWin32::Vertex3f(float x, float y, float z) { glVertex3f(x, y, z); }
void CGlWin32::Normal3f(float x, float y, float z) { glNormal3f(x, y, z); }
void CGlWin32::TexCoord2f(float s, float t) { glTexCoord2f(s, t); }
void CGlWin32::RasterPos2f(float x, float y) { glRasterPos2f(x, y); }
