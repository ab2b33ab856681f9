/*
 * Offers application settings as getter and setter pairs and keeps no values of its own beyond the
 * m_autoSave object. Save-on-exit and auto-save settings are forwarded to m_autoSave; the others
 * go by id to the preference helpers, whose store calls also write the value to the current user's
 * registry. The ids must match those in the preference table, because an unknown id reads as 0 or
 * empty text and a store to it is dropped.
 */
#include "host/options/ConsoleSettings.h"

#include "host/autosave/AutoSave.h"
#include "core/prefs/PrefAccess.h"

namespace {

// Any non-zero number counts as on, so a stored 2 reads as true, while StoreFlag writes just 1 or
// 0.
bool ReadFlag(const wchar_t* id)
{
    return ReadPrefInt(id) != 0;
}

void StoreFlag(const wchar_t* id, bool on)
{
    StorePrefInt(id, on ? 1 : 0);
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
tstring CConsoleSettings::GetScreenLogo() { return ReadPrefText(L"ScreenLogo"); }
void CConsoleSettings::SetScreenLogo(const tstring& path) { StorePrefText(L"ScreenLogo", path); }
bool CConsoleSettings::GetUseScreenLogoForPrinter() { return ReadFlag(L"UseScreenLogoForPrinter"); }
void CConsoleSettings::SetUseScreenLogoForPrinter(bool on) { StoreFlag(L"UseScreenLogoForPrinter", on); }
tstring CConsoleSettings::GetPrinterLogo() { return ReadPrefText(L"PrinterLogo"); }
void CConsoleSettings::SetPrinterLogo(const tstring& path) { StorePrefText(L"PrinterLogo", path); }
