#include "ButtonMessages.h"

#include "ControlColors.h"
#include "platform/window/MessageMap.h"
#include "ui/window/Event.h"

bool HandleButtonReflections(HWND parent, INT_PTR sender, CEvent& clickEvent, UINT message, WPARAM wParam,
                             LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case OCM_CTLCOLORBTN:
    case OCM_CTLCOLORSTATIC:
        result = ParentDefaultColors(parent, message, wParam, lParam);
        return true;
    case OCM_COMMAND:
        if (platform::CommandCode(wParam) != BN_CLICKED) return false;
        clickEvent.Fire(sender, 0, 0);
        result = 0;
        return true;
    default:
        return false;
    }
}
