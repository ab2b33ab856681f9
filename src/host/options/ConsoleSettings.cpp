#include "host/options/ConsoleSettings.h"

#include "core/AppContext.h"
#include "host/autosave/AutoSave.h"

namespace {

constexpr int kCurrentUser = 1;

IPrefsMgr* Prefs()
{
    return GetAppContext()->GetPrefsMgr();
}

bool ReadFlag(const wchar_t* id)
{
    IPrefsMgr* prefs = Prefs();
    return prefs && prefs->GetIntOr(id, 0) != 0;
}

void StoreFlag(const wchar_t* id, bool on)
{
    if (IPrefsMgr* prefs = Prefs()) {
        prefs->SetInt(id, on ? 1 : 0);
        prefs->SavePref(id, kCurrentUser);
    }
}

tstring ReadText(const wchar_t* id)
{
    tstring value;
    if (IPrefsMgr* prefs = Prefs()) {
        if (IVxlString* text = prefs->GetStringOr(id, tstring())) {
            value = text->GetText();
            text->Delete();
        }
    }
    return value;
}

void StoreText(const wchar_t* id, const tstring& value)
{
    if (IPrefsMgr* prefs = Prefs()) {
        prefs->SetString(id, value);
        prefs->SavePref(id, kCurrentUser);
    }
}

} // namespace

bool CConsoleSettings::GetSaveOnExit() { return m_autoSave.GetSaveOnExit(); }
void CConsoleSettings::SetSaveOnExit(bool on) { m_autoSave.SetSaveOnExit(on); }
bool CConsoleSettings::GetAutosave() { return m_autoSave.GetAutosave(); }
void CConsoleSettings::SetAutosave(bool on) { m_autoSave.SetAutosave(on); }
unsigned CConsoleSettings::GetAutosavePeriod() { return m_autoSave.GetAutosavePeriod(); }
void CConsoleSettings::SetAutosavePeriod(unsigned seconds) { m_autoSave.SetAutosavePeriod(seconds); }
bool CConsoleSettings::GetLoadPrevProject() { return ReadFlag(L"LoadPrevProject"); }
void CConsoleSettings::SetLoadPrevProject(bool on) { StoreFlag(L"LoadPrevProject", on); }
bool CConsoleSettings::GetLoadPrevData() { return ReadFlag(L"LoadPrevData"); }
void CConsoleSettings::SetLoadPrevData(bool on) { StoreFlag(L"LoadPrevData", on); }
tstring CConsoleSettings::GetScreenLogo() { return ReadText(L"ScreenLogo"); }
void CConsoleSettings::SetScreenLogo(const tstring& path) { StoreText(L"ScreenLogo", path); }
bool CConsoleSettings::GetUseScreenLogoForPrinter() { return ReadFlag(L"UseScreenLogoForPrinter"); }
void CConsoleSettings::SetUseScreenLogoForPrinter(bool on) { StoreFlag(L"UseScreenLogoForPrinter", on); }
tstring CConsoleSettings::GetPrinterLogo() { return ReadText(L"PrinterLogo"); }
void CConsoleSettings::SetPrinterLogo(const tstring& path) { StoreText(L"PrinterLogo", path); }
