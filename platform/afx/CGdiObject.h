// The base of the GDI object wrappers (CPen, CBrush, CFont, CBitmap, CPalette, CRgn). A wrapper
// owns the object it holds: the destructor deletes it, Detach gives it up without deleting it.
// Attach refuses a second object while one is held, so nothing is leaked by re-attaching.
#pragma once

#include "platform/afx/CObject.h"
// fromHandleAs below is a template that uses the whole handle map, so this public header
// includes the framework's internal one.
#include "platform/afx/internal/HandleMap.h"
#include "platform/gdi/GdiObject.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Take ownership of `object`; FALSE when it is null or this wrapper already holds one.
    BOOL Attach(HGDIOBJ object);
    // Give the object up without deleting it.
    HGDIOBJ Detach();
    // Delete the object held (FALSE when there is none or the system refuses).
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;

    static CGdiObject* FromHandle(HGDIOBJ object);
    static void DeleteTempMap();

protected:
    // Attach a newly made object; one that cannot be attached (this wrapper already holds
    // one) is deleted again, so a second Create call fails without leaking.
    BOOL attachNew(HGDIOBJ made);
    template <class T> static T* fromHandleAs(HGDIOBJ object) {
        return handleMap().fromHandle<T>(object);
    }
    static afx::HandleMap<HGDIOBJ, CGdiObject>& handleMap();
};
