/*
 * Supplies colours as pairs for screen and print, found by name or by index, and tells subscribers
 * when one is set. The base class holds a notifier made on first request; until then changes are
 * announced to nobody.
 */
#include "analysis/symbols/ColorLookup.h"

#include "core/notifier/ObserverEvents.h"

CColorLookup::~CColorLookup()
{
    // Subscribers are told while the notifier still exists, so they can drop their pointers to
    // this object.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CColorLookup::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CColorLookup::NotifyColorsChanged()
{
    if (m_notifier) m_notifier->Notify(this, kNotifyColorsChanged);
}

CComponentColors::CComponentColors()
{
    m_colors["CptDataBackground"] = {GetSysColor(COLOR_WINDOW), RGB(255, 255, 255)};
    m_colors["CursorMain"] = {RGB(0, 0, 200), RGB(0, 0, 200)};
    m_colors["CursorDatum"] = {RGB(0, 170, 0), RGB(0, 170, 0)};
}

bool CComponentColors::GetNamedColor(const char* name, CLookupColor& color)
{
    // A null name counts as not found, and color is then left untouched.
    auto it = name ? m_colors.find(name) : m_colors.end();
    if (it == m_colors.end()) return false;
    color = it->second;
    return true;
}

void CComponentColors::SetColor(const char* name, CLookupColor color)
{
    m_colors[name] = color;
    NotifyColorsChanged();
}

CIndexedColors::CIndexedColors(std::vector<COLORREF> colors)
{
    for (COLORREF c : colors) m_colors.push_back({c, c});
}

std::vector<COLORREF> CIndexedColors::DefaultChannelColors()
{
    return {RGB(255, 0, 0),   RGB(255, 144, 0), RGB(0, 174, 0),   RGB(0, 175, 255),
            RGB(0, 0, 255),   RGB(176, 0, 255), RGB(255, 32, 224), RGB(184, 184, 0)};
}

std::vector<COLORREF> CIndexedColors::DefaultRangeKeyColors()
{
    return {RGB(220, 0, 0),   RGB(0, 0, 0),     RGB(0, 174, 0),   RGB(0, 175, 255), RGB(0, 0, 255),
            RGB(176, 0, 255), RGB(255, 32, 224), RGB(184, 184, 0), RGB(255, 144, 0)};
}

bool CIndexedColors::GetIndexedColor(int index, CLookupColor& color)
{
    if (m_colors.empty()) return false;
    // The cast to unsigned keeps any index in range: with 8 colours, 9 gives entry 1 and -1 gives
    // 4294967295 % 8 = 7. The empty case is ruled out above, as it would divide by zero.
    color = m_colors[static_cast<unsigned>(index) % m_colors.size()];
    return true;
}

void CIndexedColors::SetColor(int index, CLookupColor color)
{
    if (m_colors.empty()) return;
    m_colors[static_cast<unsigned>(index) % m_colors.size()] = color;
    NotifyColorsChanged();
}
