/*
 * Loads a panel's optional layout and tracks whether its window exists, calling OnInitControls
 * once creation is done and the flag is set.
 */
#include "display/editors/EditorPanel.h"

CEditorPanel::CEditorPanel(const wchar_t* layoutName)
{
    if (layoutName) m_loader = std::make_unique<CUiFileLoader>(layoutName, this);
}

CEditorPanel::~CEditorPanel() = default;

void CEditorPanel::CreateHwnd()
{
    CVxlPanel::CreateHwnd();
    m_created = true;
    OnInitControls();
}

void CEditorPanel::DestroyWindow()
{
    m_created = false;
    CVxlPanel::DestroyWindow();
}
