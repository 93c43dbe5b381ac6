// Run-time class information: class names, base chains for IsKindOf and
// factories for the classes that are created by name (views of a splitter).
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();  // null for classes that cannot be created dynamically
    // Address of the base class's own static record, so following these pointers climbs the
    // inheritance chain.
    const CRuntimeClass* m_pBaseClass;

    // Yields null for a class without a factory, so callers must test the result; an object made
    // by IMPLEMENT_DYNCREATE comes from new.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    // Virtual, so an object obtained as a CObject* from CreateObject can be deleted through that
    // pointer.
    virtual ~CObject() {}
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
};

// RUNTIME_CLASS(CGameView) expands to &CGameView::classCGameView, so the argument must be a plain,
// unqualified class name.
#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                  \
public:                                                       \
    static const CRuntimeClass class##cls;                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

// Defines a static member, so it belongs in one source file per class. The base needs a record
// too, because RUNTIME_CLASS(base) names it.
#define IMPLEMENT_DYNAMIC(cls, base)                                                          \
    const CRuntimeClass cls::class##cls = {#cls, sizeof(cls), nullptr, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// Also requires a default constructor, since the factory runs a bare new cls.
#define IMPLEMENT_DYNCREATE(cls, base)                                                                \
    CObject* cls::CreateObject() { return new cls; }                                                 \
    const CRuntimeClass cls::class##cls = {#cls, sizeof(cls), &cls::CreateObject, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }
