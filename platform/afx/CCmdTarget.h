// The base of every framework class that has a message map: windows, threads, the application.
// OnCmdMsg finds the handler of a command (WM_COMMAND with an id and a notification code) in
// the map chain and calls it; frame windows later route unhandled commands on to the
// application.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/afx/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Calls the handler of command `id` with notification `code`; FALSE when there is none.
    // `extra` and `handlerInfo` are kept for later kinds of routing and may be null.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
