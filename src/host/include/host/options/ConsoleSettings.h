#pragma once
// The host's own settings as the General options page edits them. The main
// frame offers them (keeping its cached copies and acting on changes); each
// setter stores its preference in HKEY_CURRENT_USER at once.

#include "core/tstring.h"

class CAutoSave;

class IConsoleSettings {
public:
    virtual bool GetSaveOnExit() = 0;
    virtual void SetSaveOnExit(bool on) = 0;
    virtual bool GetAutosave() = 0;
    virtual void SetAutosave(bool on) = 0;
    virtual unsigned GetAutosavePeriod() = 0;
    virtual void SetAutosavePeriod(unsigned seconds) = 0;
    virtual bool GetLoadPrevProject() = 0;
    virtual void SetLoadPrevProject(bool on) = 0;
    virtual bool GetLoadPrevData() = 0;
    virtual void SetLoadPrevData(bool on) = 0;
    virtual tstring GetScreenLogo() = 0;
    virtual void SetScreenLogo(const tstring& path) = 0;
    virtual bool GetUseScreenLogoForPrinter() = 0;
    virtual void SetUseScreenLogoForPrinter(bool on) = 0;
    virtual tstring GetPrinterLogo() = 0;
    virtual void SetPrinterLogo(const tstring& path) = 0;

protected:
    ~IConsoleSettings() = default;
};

// The settings over the preferences manager of the application context:
// the three save settings through the auto-save object (which restarts its
// timer), the others straight from and to their preferences ("LoadPrevProject",
// "LoadPrevData", "ScreenLogo", "UseScreenLogoForPrinter", "PrinterLogo").
// A frame that must act on a logo change derives and overrides the setter.
class CConsoleSettings : public IConsoleSettings {
public:
    explicit CConsoleSettings(CAutoSave& autoSave) : m_autoSave(autoSave) {}
    virtual ~CConsoleSettings() = default;

    bool GetSaveOnExit() override;
    void SetSaveOnExit(bool on) override;
    bool GetAutosave() override;
    void SetAutosave(bool on) override;
    unsigned GetAutosavePeriod() override;
    void SetAutosavePeriod(unsigned seconds) override;
    bool GetLoadPrevProject() override;
    void SetLoadPrevProject(bool on) override;
    bool GetLoadPrevData() override;
    void SetLoadPrevData(bool on) override;
    tstring GetScreenLogo() override;
    void SetScreenLogo(const tstring& path) override;
    bool GetUseScreenLogoForPrinter() override;
    void SetUseScreenLogoForPrinter(bool on) override;
    tstring GetPrinterLogo() override;
    void SetPrinterLogo(const tstring& path) override;

private:
    CAutoSave& m_autoSave;   // not owned
};
