// Heap validation for the Windows-side tests. Under Wine a write into a
// freed block shows only when a heap is validated (with WINEDEBUG=warn+heap
// it is reported as "free block overwritten"), so a test that runs code
// which might use freed window objects ends by validating every heap.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

// Empty when every heap of the process is valid, else which are not.
inline std::string DamagedHeaps() {
    std::vector<HANDLE> heaps(64);
    DWORD n = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (n > heaps.size()) {
        heaps.resize(n);
        n = GetProcessHeaps(n, heaps.data());
    }
    std::string damaged;
    for (DWORD i = 0; i < n && i < heaps.size(); ++i) {
        if (HeapValidate(heaps[i], 0, nullptr)) continue;
        char line[48];
        std::snprintf(line, sizeof line, "heap %p is damaged\n", heaps[i]);
        damaged += line;
    }
    return damaged;
}

}  // namespace testing_support
