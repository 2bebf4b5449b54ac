/*
 * Holds the root of the message-map chain and the lookup that walks the chain from the most
 * derived class down to that root. OnCmdMsg uses the lookup for commands and calls the handler in
 * the form its entry's signature names.
 */
#include "platform/afx/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id) {
    // The first match wins, so an entry in a derived class hides one in its base. The id range
    // includes both ends.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void*, void*) {
    const AFX_MSGMAP_ENTRY* e =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    switch (e->nSig) {
    case AfxSigCmd_v:
        (this->*e->pfn)();
        return TRUE;
    case AfxSigCmd_RANGE:
        (this->*AfxPmsgCast<void (CCmdTarget::*)(UINT)>(e->pfn))(id);
        return TRUE;
    default:
        return FALSE;
    }
}
