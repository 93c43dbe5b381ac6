/*
 * Stores a matrix as one zeroed block of floats plus a table of row pointers, so element access
 * subtracts the low bounds and indexes twice. Allocate sets the members only once both blocks
 * exist, so a matrix is either empty or complete. Changing the bounds takes a Free first.
 */
#include "BoundedMatrix.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {
// Larger than any image the game reads (8192 x 8192).
const int64_t kMaxElements = int64_t(1) << 26;
}  // namespace

CBoundedMatrix::CBoundedMatrix() : m_rows(nullptr), m_data(nullptr), m_rowLo(0), m_rowHi(0), m_colLo(0), m_colHi(0) {}

CBoundedMatrix::CBoundedMatrix(int rowLo, int rowHi, int colLo, int colHi) : CBoundedMatrix() {
    Allocate(rowLo, rowHi, colLo, colHi);
}

CBoundedMatrix::~CBoundedMatrix() { Free(); }

bool CBoundedMatrix::Allocate(int rowLo, int rowHi, int colLo, int colHi) {
    if (IsAllocated()) return true;
    if (rowHi < rowLo || colHi < colLo) return false;
    // Widened to 64 bits before subtracting, since bounds far apart would overflow int.
    int64_t rows = int64_t(rowHi) - rowLo + 1, cols = int64_t(colHi) - colLo + 1;
    // Each side is tested before the product, which could otherwise overflow even 64 bits.
    if (rows > kMaxElements || cols > kMaxElements || rows * cols > kMaxElements) return false;
    float* data = new (std::nothrow) float[static_cast<size_t>(rows * cols)]();
    float** table = new (std::nothrow) float*[static_cast<size_t>(rows)];
    // Either allocation may have failed alone; delete[] on a null pointer does nothing.
    if (!data || !table) {
        delete[] data;
        delete[] table;
        return false;
    }
    for (int64_t r = 0; r < rows; ++r) table[r] = data + r * cols;
    m_data = data;
    m_rows = table;
    m_rowLo = rowLo;
    m_rowHi = rowHi;
    m_colLo = colLo;
    m_colHi = colHi;
    return true;
}

void CBoundedMatrix::Free() {
    delete[] m_rows;
    delete[] m_data;
    m_rows = nullptr;
    m_data = nullptr;
    m_rowLo = m_rowHi = m_colLo = m_colHi = 0;
}
