#pragma once
// The colour lookup over one of the session's colour schemes: component
// colours by persistent name, channel and range-key colours by index (any
// index selects an entry). It passes the scheme's changes on.

#include "analysis/symbols/ColorLookup.h"

class CColorScheme;

class CSchemeColorLookup final : public CColorLookup, public IObserver {
public:
    explicit CSchemeColorLookup(CColorScheme* scheme);
    ~CSchemeColorLookup() override;

    bool GetNamedColor(const char* name, CLookupColor& color) override;
    bool GetIndexedColor(int index, CLookupColor& color) override;
    void OnNotify(ISubject* subject, DWORD events) override;

private:
    CColorScheme* m_scheme;   // not owned; cleared when it goes
};
