// Game-kind libraries that fail in the ways the loader must handle, one per
// FAKE_* definition.
#include "IGameKindInfoHelper.h"

#if defined(FAKE_RETURNS_ZERO)
extern "C" __declspec(dllexport) int CreateGameKind(int, void*) { return 0; }
#elif defined(FAKE_NO_INTERFACE)
// Says yes but hands out nothing.
extern "C" __declspec(dllexport) int CreateGameKind(int, void*) { return 1; }
#elif defined(FAKE_NO_EXPORT)
extern "C" __declspec(dllexport) int SomethingElse() { return 1; }
#endif
