#pragma once
// The gallery: a paged dialog with one page per group of controls. In
// screenshot mode it shows each page in turn, captures it from the screen,
// saves it and checks that it shows content, then closes itself.

#include <string>

#include "ui/dialogs/VxlPagedDialog.h"

class CGalleryDialog : public CVxlPagedDialog {
public:
    CGalleryDialog() = default;

    // Screenshots go to <prefix>-<page>.bmp.
    void SetScreenshotPrefix(const std::wstring& prefix) { m_prefix = prefix; }
    // Pages whose screenshot showed too little, -1 before the run.
    int GetBlankPages() const { return m_blankPages; }

    bool OnInitDialog() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void TakeScreenshots();

    std::wstring m_prefix;
    int m_blankPages = -1;
};
