#pragma once
// The completion list of the expression edit: a sorted popup list box below
// the edit that never keeps the keyboard focus. Getting the focus hands it
// back to the edit; a click asks the edit to accept the clicked name
// (kMsgCompletionAccept, posted before the click selects the item, so the
// edit reads the new selection).

#include "core/tstring.h"
#include "platform/controls/ListBox.h"
#include "platform/window/WindowImpl.h"

class IUnit;

class CVxlAutoComplete
    : public platform::WindowImpl<CVxlAutoComplete, platform::ListBoxT<platform::Window>,
                                  platform::WindowTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | LBS_SORT |
                                                         LBS_NOTIFY | WS_VSCROLL>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    // A hidden popup owned by the owner window (the dialog), in the default
    // GUI font; the edit gets the focus back and the accept requests.
    bool CreateFor(HWND owner, HWND edit);

    int AddName(const tstring& name, IUnit* unit);
    IUnit* GetUnit(int index) const { return reinterpret_cast<IUnit*>(GetItemData(index)); }
    // Placed below the edit's window, as wide as it, and shown without
    // activation.
    void ShowBelow(HWND edit, int height);
    void Hide();
    bool IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    HWND m_edit = nullptr;       // not owned
    bool m_giveFocusBack = true;
};
