// An IGl that writes down every call as text, and a font that does the same,
// so tests can read what a piece of the scene drew.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "IFont.h"
#include "IGl.h"

// Keeps each GL call as one string, name and arguments, in the order it was made. RecordingGl's
// overrides go through Add and Text, and RecordingFont appends to the same vector, so texts and
// geometry stay in sequence. Nothing is executed: CallList records only itself, and calls between
// NewList and EndList are recorded as they arrive. List and texture ids are plain counters that
// start at 1, so tests can predict them.
class RecordingGl : public IGl {
public:
    std::vector<std::string> calls;
    uint32_t nextList = 1;
    uint32_t nextTexture = 1;
    std::vector<std::vector<float>> texCoordSamples;   // first pairs given to TexCoordPointer

    // Drops only the calls. The id counters and the coordinate samples carry on, so a list made
    // after Clear does not get id 1 again.
    void Clear() { calls.clear(); }
    // Calls whose text starts with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }

    void MatrixMode(uint32_t mode) override { Add("MatrixMode", {double(mode)}); }
    void LoadIdentity() override { Add("LoadIdentity", {}); }
    void PushMatrix() override { Add("PushMatrix", {}); }
    void PopMatrix() override { Add("PopMatrix", {}); }
    void Translatef(float x, float y, float z) override { Add("Translatef", {x, y, z}); }
    void Rotatef(float d, float x, float y, float z) override { Add("Rotatef", {d, x, y, z}); }
    void Scalef(float x, float y, float z) override { Add("Scalef", {x, y, z}); }
    void MultMatrixf(const float*) override { Add("MultMatrixf", {}); }
    void Perspective(double f, double a, double n, double fa) override { Add("Perspective", {f, a, n, fa}); }
    void Ortho2D(double l, double r, double b, double t) override { Add("Ortho2D", {l, r, b, t}); }
    uint32_t GenLists(int range) override {
        uint32_t first = nextList;
        // Reserves a run of consecutive ids: the first GenLists(2) returns 1 and the next call
        // starts at 3.
        nextList += static_cast<uint32_t>(range);
        Add("GenLists", {double(range)});
        return first;
    }
    void NewList(uint32_t list, uint32_t mode) override { Add("NewList", {double(list), double(mode)}); }
    void EndList() override { Add("EndList", {}); }
    void CallList(uint32_t list) override { Add("CallList", {double(list)}); }
    void Enable(uint32_t cap) override { Add("Enable", {double(cap)}); }
    void Disable(uint32_t cap) override { Add("Disable", {double(cap)}); }
    void BlendFunc(uint32_t s, uint32_t d) override { Add("BlendFunc", {double(s), double(d)}); }
    void Color3f(float r, float g, float b) override { Add("Color3f", {r, g, b}); }
    void Color4f(float r, float g, float b, float a) override { Add("Color4f", {r, g, b, a}); }
    void LineWidth(float w) override { Add("LineWidth", {w}); }
    void Materialfv(uint32_t face, uint32_t p, const float* v) override {
        // Reads four floats whatever p is, so the caller's array must hold at least four. Lightfv
        // and LightModelfv have the same rule.
        Add("Materialfv", {double(face), double(p), v[0], v[1], v[2], v[3]});
    }
    void Materialf(uint32_t face, uint32_t p, float v) override { Add("Materialf", {double(face), double(p), v}); }
    void Lightfv(uint32_t light, uint32_t p, const float* v) override {
        Add("Lightfv", {double(light), double(p), v[0], v[1], v[2], v[3]});
    }
    void LightModelfv(uint32_t p, const float* v) override { Add("LightModelfv", {double(p), v[0], v[1], v[2], v[3]}); }
    void LightModeli(uint32_t p, int v) override { Add("LightModeli", {double(p), double(v)}); }
    void TexEnvi(uint32_t t, uint32_t p, int v) override { Add("TexEnvi", {double(t), double(p), double(v)}); }
    uint32_t GenTexture() override {
        Add("GenTexture", {});
        return nextTexture++;
    }
    void BindTexture(uint32_t t, uint32_t tex) override { Add("BindTexture", {double(t), double(tex)}); }
    void EnableClientState(uint32_t a) override { Add("EnableClientState", {double(a)}); }
    void DisableClientState(uint32_t a) override { Add("DisableClientState", {double(a)}); }
    void VertexPointer(int size, const float*) override { Add("VertexPointer", {double(size)}); }
    void NormalPointer(const float*) override { Add("NormalPointer", {}); }
    void TexCoordPointer(int size, const float* data) override {
        Add("TexCoordPointer", {double(size)});
        // Copies eight floats, which is four pairs at size 2, so the array must hold at least that
        // many. The copy stays valid after the caller's buffer is gone.
        texCoordSamples.push_back(std::vector<float>(data, data + 8));
    }
    void ColorPointer(int size, const float*) override { Add("ColorPointer", {double(size)}); }
    // The indices are not recorded, so a test can check how many were drawn but not which.
    void DrawElements(uint32_t mode, int count, const uint32_t*) override {
        Add("DrawElements", {double(mode), double(count)});
    }
    void Begin(uint32_t mode) override { Add("Begin", {double(mode)}); }
    void End() override { Add("End", {}); }
    void Vertex2f(float x, float y) override { Add("Vertex2f", {x, y}); }
    void Vertex3f(float x, float y, float z) override { Add("Vertex3f", {x, y, z}); }
    void Normal3f(float x, float y, float z) override { Add("Normal3f", {x, y, z}); }
    void TexCoord2f(float s, float t) override { Add("TexCoord2f", {s, t}); }
    void RasterPos2f(float x, float y) override { Add("RasterPos2f", {x, y}); }

    // "Name(a,b,c)" with numbers printed by %g.
    static std::string Text(const char* name, std::initializer_list<double> args) {
        std::string s = name;
        s += '(';
        bool first = true;
        for (double a : args) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", a + 0.0);   // -0 prints as 0
            if (!first)
                s += ',';
            s += buf;
            first = false;
        }
        return s + ')';
    }

private:
    void Add(const char* name, std::initializer_list<double> args) { calls.push_back(Text(name, args)); }
};

class RecordingFont : public IFont {
public:
    // Holds a reference, so the recorder must outlive the font.
    explicit RecordingFont(RecordingGl& gl) : m_gl(gl) {}
    void FaceSize(int size, int res) override { m_gl.calls.push_back(RecordingGl::Text("FaceSize", {double(size), double(res)})); }
    // Recorded as "RenderW", apart from the narrow overload's "Render", so a test can tell which
    // one was called. The text must end in a null character.
    void Render(const wchar_t* text) override {
        std::string s;   // as UTF-8, so tests can name the texts
        for (const wchar_t* p = text; *p; ++p) {
            uint32_t c = static_cast<uint32_t>(*p);
            if (c < 0x80) {
                s += static_cast<char>(c);
            } else if (c < 0x800) {
                s += static_cast<char>(0xC0 | (c >> 6));
                s += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                // Three bytes carry 16 bits: U+5DE6 becomes E5 B7 A6. That reaches up to 0xFFFF,
                // and a surrogate half would be encoded by itself.
                s += static_cast<char>(0xE0 | (c >> 12));
                s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        m_gl.calls.push_back("RenderW(" + s + ")");
    }
    // The bytes are taken as they are, with no conversion, so the caller must pass a terminated
    // string.
    void Render(const char* text) override { m_gl.calls.push_back(std::string("Render(") + text + ")"); }

private:
    RecordingGl& m_gl;
};
