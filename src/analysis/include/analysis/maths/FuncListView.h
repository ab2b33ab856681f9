#pragma once
// The list of maths functions in the expression editor: one row per
// function name (overloads listed once, operators never), sorted by name,
// each carrying its descriptor; the row under the pointer shows the
// function's short description in a tip.

#include "core/tstring.h"
#include "platform/controls/ToolTipCtrl.h"
#include "ui/controls/VxlListView.h"

class CMathFunctionDesc;

class CFuncListView : public CVxlListView {
public:
    static constexpr int kTipWidth = 300;

    CFuncListView();

    // The rows again from the function registry.
    void FillFunctions();
    CMathFunctionDesc* GetFunction(int row) const;
    CMathFunctionDesc* GetSelectedFunction() const;
    int GetTipRow() const { return m_tipRow; }
    const tstring& GetTipText() const { return m_tipText; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void OnMouseMove(POINT point);
    bool OnTipText(NMHDR* header);

    platform::ToolTipCtrl m_tip;   // destroyed with the list
    int m_tipRow = -1;
    tstring m_tipText;
};
