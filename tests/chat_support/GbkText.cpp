/*
 * Turns UTF-8 literals into GBK bytes, unchanged on Windows and through iconv elsewhere, with one
 * "?" for each character that will not convert.
 */
#include "GbkText.h"

#ifdef _WIN32

std::string Gbk(const std::string& literal) { return literal; }

#else
#include <iconv.h>

#include <stdexcept>

std::string Gbk(const std::string& literal) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK conversion");
    std::string in = literal, out(literal.size() * 2 + 4, '\0');
    char* ip = &in[0];
    char* op = &out[0];
    size_t il = in.size(), ol = out.size();
    while (il > 0) {
        // On failure iconv leaves both pointers at the offending character, so the loop resumes
        // just behind it.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1)) break;
        // A character GBK lacks, or a byte that is no UTF-8: one "?".
        *op++ = '?';
        --ol;
        do {
            ++ip;
            --il;
        } while (il > 0 && (static_cast<unsigned char>(*ip) & 0xC0) == 0x80);
    }
    iconv_close(cd);
    // ol counts unused output bytes.
    out.resize(out.size() - ol);
    return out;
}

#endif
