#pragma once
// The panel of the channel colours, numbered from 0. Layouts create it as
// "CChannelColorSchemeCtrl".

#include "display/editors/IndexedColorSchemeCtrl.h"

class CChannelColorSchemeCtrl : public CIndexedColorSchemeCtrl {
public:
    CChannelColorSchemeCtrl();
    tstring GetEntryText(const CColorSchemeEntry& entry) const override;

protected:
    bool Accepts(const CColorScheme* scheme) const override;
};
