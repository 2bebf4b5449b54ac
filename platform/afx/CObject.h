// The root of the framework's classes: a virtual destructor and type identification
// (GetRuntimeClass, IsKindOf). Start with CRuntimeClass.h for the macros.
#pragma once

#include "platform/afx/CRuntimeClass.h"

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // The object's class is `cls` or derives from it.
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
