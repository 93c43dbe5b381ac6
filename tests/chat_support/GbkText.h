// Test texts are written in UTF-8 sources; the library reads GBK in every
// build.  The Windows build compiles literals to GBK already, the native
// builds keep them UTF-8.
#pragma once

#include <string>

// A literal of the test's source as GBK bytes (characters GBK lacks become "?").
std::string Gbk(const std::string& literal);
