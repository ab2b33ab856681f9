/*
 * Adapts a CColorScheme to the colour lookup interface and passes the scheme's change events on as
 * its own. The scheme is borrowed and may end first: its destroyed event clears the pointer, after
 * which lookups report failure.
 */
#include "analysis/symbols/SchemeColorLookup.h"

#include "core/notifier/ObserverEvents.h"
#include "display/colors/ColorScheme.h"

namespace {

CLookupColor ColorsOf(const CColorSchemeEntry& entry)
{
    return {entry.GetScreenColor(), entry.GetPrintColor()};
}

} // namespace

CSchemeColorLookup::CSchemeColorLookup(CColorScheme* scheme) : m_scheme(scheme)
{
    if (m_scheme) m_scheme->Subscribe(this, kColorSchemeChanged | kNotifyDestroyed);
}

CSchemeColorLookup::~CSchemeColorLookup()
{
    if (m_scheme) m_scheme->Unsubscribe(this, 0);
}

bool CSchemeColorLookup::GetNamedColor(const char* name, CLookupColor& color)
{
    // The cast gives null for a missing scheme or one of another kind, so asking an indexed scheme
    // for a name simply fails.
    auto* components = dynamic_cast<CComponentColorScheme*>(m_scheme);
    const CColorSchemeEntry* entry = components && name ? components->FindEntry(name) : nullptr;
    if (!entry) return false;
    color = ColorsOf(*entry);
    return true;
}

bool CSchemeColorLookup::GetIndexedColor(int index, CLookupColor& color)
{
    auto* indexed = dynamic_cast<CIndexedColorScheme*>(m_scheme);
    const CColorSchemeEntry* entry = indexed ? indexed->GetEntry(index) : nullptr;
    if (!entry) return false;
    color = ColorsOf(*entry);
    return true;
}

void CSchemeColorLookup::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != static_cast<CSubject*>(m_scheme)) return;
    if (events & kNotifyDestroyed) {
        // Cleared so that the destructor does not unsubscribe from a scheme that is gone.
        m_scheme = nullptr;
        return;
    }
    if (events & kColorSchemeChanged) NotifyColorsChanged();
}
