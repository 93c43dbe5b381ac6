/*
 * Tells whether an object's class is, or derives from, another by following the m_pBaseClass links
 * between class records, which are compared by address.
 */
#include "RuntimeClass.h"

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

// A class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return cls && GetRuntimeClass()->IsDerivedFrom(cls); }
