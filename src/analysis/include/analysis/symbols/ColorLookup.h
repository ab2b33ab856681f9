#pragma once
// The colours the session's parts draw in, reached by a component colour's
// persistent name ("CursorMain") or by an entry index of an indexed scheme
// (channel or range-key colours). The session's colour schemes answer
// through this; until the scheme model is installed, the defaults below do.
// Each lookup is a subject of the colour-scheme type: it tells its observers
// 0x100 when colours changed and 4 when it goes.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"

constexpr DWORD kNotifyColorsChanged = 0x100;

struct CLookupColor {
    COLORREF screen = 0;
    COLORREF print = 0;
};

class CColorLookup : public CSubject {
public:
    CColorLookup() = default;
    ~CColorLookup() override;
    CColorLookup(const CColorLookup&) = delete;
    CColorLookup& operator=(const CColorLookup&) = delete;

    int GetTypeId() override { return kColorSchemeTypeId; }
    INotifier* GetNotifier() override;

    // False when the lookup has no such colour.
    virtual bool GetNamedColor(const char* name, CLookupColor& color) { return false; }
    virtual bool GetIndexedColor(int index, CLookupColor& color) { return false; }

protected:
    void NotifyColorsChanged();

private:
    INotifier* m_notifier = nullptr;   // owned
};

// Component colours by persistent name, with the defaults of the kinds the
// session's own parts use ("CptDataBackground", "CursorMain",
// "CursorDatum").
class CComponentColors : public CColorLookup {
public:
    CComponentColors();
    bool GetNamedColor(const char* name, CLookupColor& color) override;
    void SetColor(const char* name, CLookupColor color);

private:
    std::map<std::string, CLookupColor> m_colors;
};

// Indexed colours; any index selects an entry, taken as an unsigned number
// modulo the entry count.
class CIndexedColors : public CColorLookup {
public:
    explicit CIndexedColors(std::vector<COLORREF> colors);
    // The eight default channel colours and the nine default range-key ones.
    static std::vector<COLORREF> DefaultChannelColors();
    static std::vector<COLORREF> DefaultRangeKeyColors();

    bool GetIndexedColor(int index, CLookupColor& color) override;
    void SetColor(int index, CLookupColor color);
    int GetCount() const { return static_cast<int>(m_colors.size()); }

private:
    std::vector<CLookupColor> m_colors;
};
