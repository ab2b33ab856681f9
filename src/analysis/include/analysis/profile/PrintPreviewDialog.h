#pragma once
// The preview of a printed page on the host's current printer, with a
// button that prints it. The page is drawn by its page renderer; the
// printer and its settings are the host's, read again after each print.
#include <memory>

#include "platform/print/PrintPreviewWindow.h"
#include "platform/print/Printer.h"
#include "ui/dialogs/VxlCloseDialog.h"

class CVxlButton;
class CVxlView;
class IPageRenderer;

class CPrintPreviewDialog : public CVxlCloseDialog, public platform::PrintJobInfo {
public:
    static constexpr UINT kPrintButtonId = 17;

    explicit CPrintPreviewDialog(IPageRenderer* renderer);
    ~CPrintPreviewDialog() override;

    bool OnInitDialog() override;
    void CreateControls() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // IPrintJobInfo: the renderer draws every page asked for.
    bool PrintPage(UINT page, HDC dc) override;

    platform::PrintPreviewWindow& GetPreviewWindow() { return m_preview; }
    CVxlView* GetView() const { return m_view; }
    CVxlButton* GetPrintButton() const { return m_print; }
    const platform::Printer& GetPrinter() const { return m_printer; }
    // The preview's page again, for the host's printer as it is now.
    void RefreshPreview();

private:
    void OpenHostPrinter();
    void PlacePreview();
    int OnPrintClicked(INT_PTR, INT_PTR, INT_PTR);

    IPageRenderer* m_renderer;   // not owned
    platform::PrintPreviewWindow m_preview;
    platform::Printer m_printer;
    platform::DevMode m_devMode;
    CVxlView* m_view;      // owned by the root panel
    CVxlButton* m_print;   // owned by the button row
};
