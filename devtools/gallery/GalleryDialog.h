#pragma once
// The gallery: a paged dialog with one page per group of controls. In
// screenshot mode it shows each page in turn, then each dialog its last page
// opens, captures each from the screen, saves it and checks that every
// control on it shows drawn content, then closes itself.

#include <string>
#include <vector>

#include "ui/dialogs/VxlPagedDialog.h"

class CGalleryDialog : public CVxlPagedDialog {
public:
    CGalleryDialog() = default;

    // Screenshots go to <prefix>-<page>.bmp.
    void SetScreenshotPrefix(const std::wstring& prefix) { m_prefix = prefix; }
    // Pages and dialogs whose screenshot showed too little, -1 before the run.
    int GetBlankPages() const { return m_blankPages; }

    bool OnInitDialog() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void TakeScreenshots();
    void CaptureOpenDialog();
    // Captures the window, saves it as <prefix>-<name>.bmp and checks each
    // visible window in it; false when one showed nothing.
    bool Capture(HWND window, const std::wstring& name, const wchar_t* title);

    std::wstring m_prefix;
    int m_blankPages = -1;
    std::wstring m_dialogName;        // of the dialog being captured
    bool m_capturedDialog = false;
};
