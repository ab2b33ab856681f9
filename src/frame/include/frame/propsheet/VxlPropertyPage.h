#pragma once
// A page of the host's property sheets and wizards: a framework panel laid
// into an empty page template; its title and wizard header texts are named
// properties. Next, Finish, OK and Apply first validate the page, then let
// it apply its values.

#include "platform/propsheet/PropertySheetWindow.h"
#include "ui/properties/NamedProperty.h"
#include "ui/properties/StringResProperty.h"

class CVxlPanel;
class CVxlPropertySheet;

class CVxlPropertyPage : public platform::PropertyPageWindow {
public:
    static constexpr int kPageTemplate = 7003;
    // Room left for a wizard's watermark bitmap on welcome and completion
    // pages.
    static constexpr int kWatermarkWidth = 164;
    static constexpr int kPanelBorder = 8;

    CVxlPropertyPage();
    // Deletes the panel and its controls' objects.
    ~CVxlPropertyPage() override;
    CVxlPropertyPage(const CVxlPropertyPage&) = delete;
    CVxlPropertyPage& operator=(const CVxlPropertyPage&) = delete;

    // Gives the panel the page window as parent and creates it with its
    // controls.
    virtual void CreateControls();
    virtual bool Validate() { return true; }
    virtual void Apply() {}
    // 0 accepts the activation.
    virtual int OnSetActive() { return 0; }
    // Makes this page the sheet's active page.
    virtual void Activate();

    void SetTemplate(int id);
    // Wizard pages without the header area: welcome and completion pages.
    void ShowHeader(bool show);
    HPROPSHEETPAGE GetHandle() { return GetPageHandle(); }
    bool GetWatermark() const { return m_watermark; }
    void SetWatermark(bool on) { m_watermark = on; }
    CVxlPropertySheet* GetSheet() const { return m_sheet; }
    void SetSheet(CVxlPropertySheet* sheet) { m_sheet = sheet; }
    CVxlPanel* GetPanel() const { return m_panel; }
    CNamedPropertyMap& GetPropertyMap() { return m_properties; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    LRESULT OnPageInitDialog() override;
    LRESULT OnPageSetActive() override { return OnSetActive(); }
    LRESULT OnPageKillActive() override { return FALSE; }
    LRESULT OnPageApply() override;
    LRESULT OnPageWizardNext() override;
    LRESULT OnPageWizardFinish() override;

    CNamedPropertyMap m_properties;

public:
    CStringResProperty m_label;
    CStringResProperty m_headerTitle;
    CStringResProperty m_headerSubTitle;

private:
    int m_templateId = kPageTemplate;
    bool m_watermark = false;
    CVxlPropertySheet* m_sheet = nullptr;   // not owned
    CVxlPanel* m_panel;                     // owned
};
