/*
 * Creates folders and saves canvases for the other writers, printing the system's reason on
 * failure.
 */
#include "DatasetParts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

bool MakeFolder(const std::string& path) {
    // EEXIST counts as success, so a second run can write into the same folders.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "brevant-dataset: cannot make %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

bool Save(const Canvas& canvas, const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    if (canvas.SaveBmp(path)) return true;
    std::fprintf(stderr, "brevant-dataset: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}
