#pragma once
// A page whose controls come from a UIFILE layout; derived pages find them
// by name.

#include <memory>

#include "ui/window/UiFileLoader.h"
#include "ui/dialogs/VxlPagedDialogPage.h"

class CVxlPagedDialogLayoutPage : public CVxlPagedDialogPage {
public:
    // Loads the layout into the page at once; the loader owns the factory.
    explicit CVxlPagedDialogLayoutPage(const wchar_t* layoutName, IComponentFactory* factory = nullptr)
        : m_layoutName(layoutName), m_loader(std::make_unique<CUiFileLoader>(layoutName, this, factory))
    {
    }

    IVxlWindow* FindControl(const std::string& name) { return m_loader->FindControl(name); }
    CUiFileLoader* GetLoader() const { return m_loader.get(); }

private:
    const wchar_t* m_layoutName;   // not owned
    std::unique_ptr<CUiFileLoader> m_loader;
};
