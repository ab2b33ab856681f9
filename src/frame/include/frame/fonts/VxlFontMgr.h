#pragma once
// The host's registry of named fonts, shared with the plug-ins. Names are
// compared exactly; the manager owns every font stored under a name and
// tells its observers (event kFontsChanged) after each font it stores.

#include <string>
#include <unordered_map>

#include "core/notifier/Notifier.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/gdi/Font.h"

class CVxlFontMgr : public CSubject, public IFontMgr {
public:
    static constexpr int kTypeId = kFontManagerTypeId;
    static constexpr DWORD kFontsChanged = 0x100;

    CVxlFontMgr() = default;
    CVxlFontMgr(const CVxlFontMgr&) = delete;
    CVxlFontMgr& operator=(const CVxlFontMgr&) = delete;
    // Fonts still stored are left to the process's end: a client may still
    // have one selected into a device context.
    ~CVxlFontMgr() override;

    // ISubject
    int GetTypeId() override { return kTypeId; }
    INotifier* GetNotifier() override;

    // IFontMgr
    void SetFont(const char* name, HFONT font) override;
    // pointSizeTenths: 100 is 10 points, at the screen's resolution.
    void CreateFont(const char* name, int pointSizeTenths, const wchar_t* faceName) override;
    void CreateFontIndirect(const char* name, const LOGFONTW* logFont) override;
    void RemoveFont(const char* name) override;
    HFONT GetFont(const char* name) override;
    ISubject* GetSubject() override { return this; }
    void Delete() override { delete this; }

    // The character height (negative) of a point size in tenths on the
    // screen's device context.
    static LONG ScreenHeightOfPoints(int pointSizeTenths);

private:
    void Store(const std::string& name, HFONT font);

    INotifier* m_notifier = nullptr;   // owned
    std::unordered_map<std::string, platform::Font> m_fonts;
};
