#include "DatasetParts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool Save(const Canvas& canvas, const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    if (canvas.SaveBmp(path)) return true;
    std::fprintf(stderr, "brevant-dataset: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}
