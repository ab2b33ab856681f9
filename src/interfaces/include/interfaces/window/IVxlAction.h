#pragma once
// A command of the user interface as menus and tool bars show it, whatever
// module made it: id, label, bitmap, enabled and checked state, key. Its
// subject tells observers of each change.

#include <windows.h>

#include "interfaces/notify/Subject.h"

class IVxlAction {
public:
    virtual void Delete() = 0;
    virtual int GetId() = 0;
    virtual ISubject* GetSubject() = 0;
    virtual BYTE GetStyle() = 0;
    virtual const wchar_t* GetLabel() = 0;
    virtual void SetLabel(const wchar_t* text) = 0;
    virtual int GetLabelId() = 0;
    // A new bitmap for the caller to delete, or none.
    virtual HBITMAP LoadBitmap() = 0;
    virtual int GetBitmapId() = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsChecked() = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual int GetKey() = 0;
    virtual int GetModifiers() = 0;
    virtual const wchar_t* GetKeyText() = 0;
    virtual int GetUserValue() = 0;
    virtual bool Execute() = 0;
    virtual bool ExecuteAt(const POINT* point) = 0;

protected:
    ~IVxlAction() = default;
};
