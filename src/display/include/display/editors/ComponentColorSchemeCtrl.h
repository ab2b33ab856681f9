#pragma once
// The panel of the component colours: one row per colour kind (its
// caption), with its screen and print swatches and Edit. Layouts create it
// as "CComponentColorSchemeCtrl".

#include "display/editors/ColorSchemePanel.h"

class CComponentColorSchemeCtrl : public CColorSchemePanel {
public:
    CComponentColorSchemeCtrl();

protected:
    bool Accepts(const CColorScheme* scheme) const override;
    void FillRows(CVxlListViewItems& rows) override;
    void UpdateButtons() override;
    void Edit() override;
};
