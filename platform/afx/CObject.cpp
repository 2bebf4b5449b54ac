/*
 * Answers at run time whether an object's class is, or derives from, a given class: the virtual
 * GetRuntimeClass supplies the starting record, and IsDerivedFrom follows the base links up to
 * CObject's, whose null link ends the walk.
 */
#include "platform/afx/CObject.h"

namespace {
// The schema number of a class that is not serialised.
constexpr UINT NoSchema = 0xFFFF;
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), NoSchema,
                                             nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base)
        return FALSE;
    // Records are compared by address; names play no part.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}
