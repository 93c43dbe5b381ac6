// A 2-D float array whose rows and columns run over arbitrary integer
// bounds; one colour channel of an image (row 0 the bottom row).
#pragma once

class CBoundedMatrix {
public:
    CBoundedMatrix();
    // Allocates only when rowHi >= rowLo and colHi >= colLo; else empty.
    CBoundedMatrix(int rowLo, int rowHi, int colLo, int colHi);
    ~CBoundedMatrix();
    CBoundedMatrix(const CBoundedMatrix&) = delete;
    CBoundedMatrix& operator=(const CBoundedMatrix&) = delete;

    // Does nothing when the matrix already holds elements. False when the
    // bounds are empty or too large, or memory ran out.
    bool Allocate(int rowLo, int rowHi, int colLo, int colHi);
    void Free();
    bool IsAllocated() const { return m_rows != nullptr; }

    // 1 for an empty matrix.
    int Width() const { return m_colHi - m_colLo + 1; }
    int Height() const { return m_rowHi - m_rowLo + 1; }
    int RowLo() const { return m_rowLo; }
    int RowHi() const { return m_rowHi; }
    int ColLo() const { return m_colLo; }
    int ColHi() const { return m_colHi; }
    bool HasBounds(int rowLo, int rowHi, int colLo, int colHi) const {
        return IsAllocated() && m_rowLo == rowLo && m_rowHi == rowHi && m_colLo == colLo && m_colHi == colHi;
    }

    // Element (i, j), RowLo() <= i <= RowHi(), ColLo() <= j <= ColHi().
    float& operator()(int i, int j) { return m_rows[i - m_rowLo][j - m_colLo]; }
    float operator()(int i, int j) const { return m_rows[i - m_rowLo][j - m_colLo]; }
    const float* Data() const { return m_data; }

private:
    float** m_rows;  // row starts, m_rows[i - m_rowLo]
    float* m_data;   // rows one after another
    int m_rowLo, m_rowHi, m_colLo, m_colHi;
};
