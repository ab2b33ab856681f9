#pragma once
// The host's about box: the product logo, the package version, the
// copyright line, and the installed products (the host and every loaded
// plug-in, each with its name and version) in a read-only rich edit.

#include "core/tstring.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"

class CConsoleMainFrame;
class CVxlRichEdit;

class CAboutDialog : public CVxlLayoutDialog<CVxlCloseDialog> {
public:
    static constexpr unsigned kCaption = 4350;
    static constexpr int kProductTabStop = 120;

    explicit CAboutDialog(CConsoleMainFrame* frame);

    // Fills the version, copyright and products; the Close button gets the
    // focus.
    bool OnInitDialog() override;

    // One line of the list: the product name in bold, a tab, then the name
    // and version in regular type.
    static void AppendProduct(CVxlRichEdit& list, const tstring& product, const tstring& name,
                              const tstring& version);

private:
    CConsoleMainFrame* m_frame;   // not owned
};
