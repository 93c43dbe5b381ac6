// What a frame passes down while its client windows are created. The program
// creates its views without one.
#pragma once

struct CRuntimeClass;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
};
