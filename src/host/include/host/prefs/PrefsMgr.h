#pragma once
// The preferences manager: every setting of the system by id, in groups that
// map onto registry keys. Groups load from HKEY_LOCAL_MACHINE and then from
// HKEY_CURRENT_USER, so a user's value overrides the machine's; writers save
// to HKEY_CURRENT_USER.

#include <map>
#include <memory>

#include "interfaces/host/HostServices.h"
#include "host/prefs/PrefGroup.h"
#include "host/print/VxlString.h"
#include "platform/com/ComObject.h"

class CPrefsMgr : public platform::ComObject<IPrefsMgr> {
public:
    // Builds the whole preference table and sets the environment variables
    // that the defaults refer to.
    explicit CPrefsMgr(const wchar_t* commandLine);

    void STDMETHODCALLTYPE LoadGroup(const wchar_t* groupId) override;
    void STDMETHODCALLTYPE LoadAll() override;
    void STDMETHODCALLTYPE UnloadGroup(const wchar_t* groupId) override;
    void STDMETHODCALLTYPE UnloadAll() override;
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* defaultValue) override;
    int STDMETHODCALLTYPE GetIntOr(const wchar_t* id, int defaultValue) override;
    void STDMETHODCALLTYPE GetRect(const wchar_t* id, RECT* rect) override;
    void STDMETHODCALLTYPE GetPoint(const wchar_t* id, POINT* point) override;
    bool STDMETHODCALLTYPE GetInt(const wchar_t* id, int* value) override;
    bool STDMETHODCALLTYPE GetString(const wchar_t* id, IVxlString** value) override;
    void STDMETHODCALLTYPE SetPoint(const wchar_t* id, const POINT* point) override;
    void STDMETHODCALLTYPE SetRect(const wchar_t* id, const RECT* rect) override;
    void STDMETHODCALLTYPE SetInt(const wchar_t* id, int value) override;
    void STDMETHODCALLTYPE SetString(const wchar_t* id, const wchar_t* value) override;
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size) override;
    bool STDMETHODCALLTYPE SavePref(const wchar_t* id, int hive) override;
    bool STDMETHODCALLTYPE DeletePref(const wchar_t* id, int hive) override;

    CPrefGroup* FindGroup(const tstring& groupId) const;
    // The first group in id order that has the preference: an id that several
    // groups define reaches only that group's preference.
    CPref* FindPref(const tstring& id) const;
    // Adds a group (owned); the preferences added next go into it.
    CPrefGroup& AddGroup(const wchar_t* id, const wchar_t* registryName, const wchar_t* version);

    const tstring& GetCommandLine() const { return m_commandLine; }

private:
    ~CPrefsMgr() override = default;

    // The text of the preference, or the fallback for an unknown id.
    tstring TextOr(const wchar_t* id, const tstring& fallback);

    tstring m_commandLine;
    std::map<tstring, std::unique_ptr<CPrefGroup>> m_groups;
    CPrefRegistry m_registry;
};

// Fills the manager with every group and preference of the system.
void BuildPreferenceTable(CPrefsMgr& mgr);

// The variables the defaults expand: MyDocuments, VexloData, Vexlo and
// VexloOrrelInstall (the program's folder).
void SetPreferenceEnvironment();

bool CreatePrefsMgr(const wchar_t* commandLine, IPrefsMgr** out);
