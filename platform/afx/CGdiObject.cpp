/*
 * Keeps wrappers and the shared handle map in step: a handle enters the map in Attach and leaves
 * it in Detach. The destructor and DeleteObject both release through Detach, so the map entry is
 * gone before the system object is deleted.
 */
#include "platform/afx/CGdiObject.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

afx::HandleMap<HGDIOBJ, CGdiObject>& CGdiObject::handleMap() {
    // Never destroyed: wrappers with static storage may still use it while the process exits.
    static auto* map =
        new afx::HandleMap<HGDIOBJ, CGdiObject>([](CGdiObject& o, HGDIOBJ h) { o.m_hObject = h; });
    return *map;
}

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    handleMap().setPermanent(object, this);
    return TRUE;
}

BOOL CGdiObject::attachNew(HGDIOBJ made) {
    if (!made)
        return FALSE;
    // Null was ruled out above, so Attach fails here only when this wrapper already holds an
    // object.
    if (!Attach(made)) {
        ::DeleteObject(made);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    if (object)
        handleMap().removePermanent(object, this);
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    // Detaching first leaves the wrapper empty even if the system then refuses the deletion.
    HGDIOBJ object = Detach();
    return object ? ::DeleteObject(object) : FALSE;
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const {
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    return fromHandleAs<CGdiObject>(object);
}

void CGdiObject::DeleteTempMap() {
    handleMap().deleteTemporaries();
}
