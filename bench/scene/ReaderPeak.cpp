// Peak memory and time of one read of a 3DS file made to cost the reader the
// most per byte (tests/scene/Fixtures3ds.h), each read in a process of its
// own so that the peak is that read's:
//   scene_reader_peak write KIND COUNT PATH   writes COUNT records of KIND
//                                             (bare-objects, named-objects,
//                                             bare-materials, named-materials)
//   scene_reader_peak read PATH               reads it once and prints the
//                                             time, the records kept and the
//                                             peak memory before and after
#include "C3dsReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Fixtures3ds.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

using namespace fixtures3ds;

// The process's peak memory so far, in KiB: the working set on Windows, the
// resident set elsewhere.
long PeakKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof c;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c))
        return -1;
    return static_cast<long>(c.PeakWorkingSetSize / 1024);
#else
    rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
#endif
}

int Write(const char* kind, long count, const char* path) {
    const struct {
        const char* name;
        Crafted kind;
    } kinds[] = {{"bare-objects", Crafted::kBareObjects},
                 {"named-objects", Crafted::kNamedObjects},
                 {"bare-materials", Crafted::kBareMaterials},
                 {"named-materials", Crafted::kNamedMaterials}};
    for (const auto& k : kinds) {
        if (std::strcmp(k.name, kind) != 0)
            continue;
        Bytes file = CraftedRecords(k.kind, static_cast<size_t>(count));
        FILE* f = std::fopen(path, "wb");
        if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size())
            return std::fprintf(stderr, "cannot write %s\n", path), 1;
        std::fclose(f);
        std::printf("wrote %s: %ld %s, %lu bytes\n", path, count, kind, static_cast<unsigned long>(file.size()));
        return 0;
    }
    return std::fprintf(stderr, "unknown kind %s\n", kind), 2;
}

int Read(const char* path) {
    long before = PeakKiB();
    Model3ds model;
    C3dsReader reader;
    auto start = std::chrono::steady_clock::now();
    const char* outcome = "read";
    try {
        if (!reader.ReadModelFile(model, path))
            outcome = "refused";
    } catch (const std::bad_alloc&) {
        outcome = "bad_alloc";
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %s in %.1f ms, %lu objects, %lu materials, peak %ld KiB (%ld KiB before the read)\n", path,
                outcome, ms, static_cast<unsigned long>(model.objects.size()),
                static_cast<unsigned long>(model.materials.size()), PeakKiB(), before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && !std::strcmp(argv[1], "write"))
        return Write(argv[2], std::atol(argv[3]), argv[4]);
    if (argc == 3 && !std::strcmp(argv[1], "read"))
        return Read(argv[2]);
    std::fprintf(stderr, "usage: scene_reader_peak write KIND COUNT PATH | read PATH\n");
    return 2;
}
