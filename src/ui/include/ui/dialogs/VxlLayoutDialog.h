#pragma once
// A standard dialog (T: CVxlOkCancelDialog or CVxlCloseDialog) whose content
// comes from a UIFILE layout: the layout's windows fill a content panel in
// row 1 of the root panel; derived dialogs find them by name.

#include <memory>

#include "ui/window/UiFileLoader.h"
#include "ui/window/VxlPanel.h"

template <class T>
class CVxlLayoutDialog : public T {
public:
    // Loads the layout at once; the loader owns the component factory.
    explicit CVxlLayoutDialog(const wchar_t* layoutName, IComponentFactory* factory = nullptr)
        : m_layoutName(layoutName), m_content(new CVxlPanel)
    {
        m_content->m_stretchX.Assign(1);
        m_content->m_stretchY.Assign(1);
        m_content->m_alignX.Assign(3);
        m_content->m_alignY.Assign(3);
        m_content->m_y.Assign(1);
        m_loader = std::make_unique<CUiFileLoader>(layoutName, m_content, factory);
        this->GetRootPanel()->AddChild(m_content);
    }
    ~CVxlLayoutDialog() override { m_loader.reset(); }

    IVxlWindow* FindControl(const std::string& name) { return m_loader->FindControl(name); }
    CUiFileLoader* GetLoader() const { return m_loader.get(); }
    CVxlPanel* GetContentPanel() const { return m_content; }
    const wchar_t* GetLayoutName() const { return m_layoutName; }

private:
    const wchar_t* m_layoutName;            // not owned
    CVxlPanel* m_content;                   // owned by the root panel
    std::unique_ptr<CUiFileLoader> m_loader;
};
