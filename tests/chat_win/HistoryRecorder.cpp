// Stands in for the system's viewer of pages in the test prefix: writes the
// command line it was started with to the file named by BREVANT_RECORD.
#include <windows.h>

#include <cstdio>

int main() {
    char path[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("BREVANT_RECORD", path, sizeof path)) return 1;
    FILE* f = std::fopen(path, "w");
    if (!f) return 1;
    std::fputs(GetCommandLineA(), f);
    std::fclose(f);
    return 0;
}
