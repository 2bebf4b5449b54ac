// Type identification of framework objects: each class that says DECLARE_DYNAMIC has one
// CRuntimeClass record with its name and a pointer to its base class's record, so that
// IsKindOf can walk up the chain. DECLARE_DYNCREATE adds a factory for creation by class.
#pragma once

#include "platform/kernel/Types.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)(); // null: the class cannot be created by its record
    const CRuntimeClass* m_pBaseClass;

    // This class or one of its bases is `base`.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A new object of the class, or null when it has no factory.
    CObject* CreateObject() const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define HLVRY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                         \
    const CRuntimeClass class_name::class##class_name = {                                          \
        #class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, factory,                        \
        RUNTIME_CLASS(base_class_name)};                                                           \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                     \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    HLVRY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    HLVRY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
