#pragma once
// A property page whose controls come from a UIFILE layout, made as soon as
// the page object is, so that derived pages find them by name before the
// page window exists. A layout that cannot be loaded leaves the page with a
// line saying so.

#include <memory>
#include <string>

#include "frame/propsheet/VxlPropertyPage.h"

class CUiFileLoader;
class IVxlWindow;

class CVxlLayoutPropertyPage : public CVxlPropertyPage {
public:
    // The name is kept, not copied.
    explicit CVxlLayoutPropertyPage(const wchar_t* layoutName);
    ~CVxlLayoutPropertyPage() override;

    IVxlWindow* FindControl(const std::string& name);
    bool IsLayoutLoaded() const { return m_loaded; }

    void CreateControls() override;

private:
    const wchar_t* m_layoutName;   // not owned
    std::unique_ptr<CUiFileLoader> m_loader;
    bool m_loaded = false;
};
