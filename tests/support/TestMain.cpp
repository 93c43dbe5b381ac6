// Entry of every GoogleTest program: each test process gets a temporary
// folder of its own (gtest's TempDir() reads TEST_TMPDIR), because CTest runs
// the tests of one program, and of the native and sanitizer trees, at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path MakeOwnTempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = ".";
    for (int i = 0; i < 1000; ++i) {
        std::filesystem::path dir =
            base / ("brevant-test-" + std::to_string(getpid()) + "-" + std::to_string(i));
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return {};
}

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = MakeOwnTempDir();
    if (!dir.empty()) SetEnv("TEST_TMPDIR", dir.string());
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return rc;
}
