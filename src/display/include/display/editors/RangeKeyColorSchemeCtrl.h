#pragma once
// The panel of the range-key colours: the main range, the first overlay and
// the further overlays. Layouts create it as "CRangeKeyColorSchemeCtrl".

#include "display/editors/IndexedColorSchemeCtrl.h"

class CRangeKeyColorSchemeCtrl : public CIndexedColorSchemeCtrl {
public:
    CRangeKeyColorSchemeCtrl();
    tstring GetEntryText(const CColorSchemeEntry& entry) const override;

protected:
    bool Accepts(const CColorScheme* scheme) const override;
};
