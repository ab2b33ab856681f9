#pragma once
// An edit that shows a file or folder path shortened with an ellipsis to fit
// its width. Layouts create it as "CVxlPathEdit".

#include "ui/controls/VxlEdit.h"

class CVxlPathEdit : public CVxlEdit {
public:
    CVxlPathEdit() = default;

    void SetPath(const tstring& path);
    const tstring& GetPath() const { return m_path; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    // Shows the path shortened to the window's width.
    void Refresh();

    tstring m_path;
};
