#pragma once
// The project's handle on one session entry of its file: the entry's session
// name, file reference ("XRef") and plug-in name, and the plug-in's session
// once it is loaded. An entry whose session is not loaded is written back as
// it was read.

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/notifier/Notifier.h"
#include "core/tpath.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/ISession.h"
#include "platform/com/ComObject.h"

class CPrjSessionProxy : public platform::ComObject<IUnknown>, public CSubject {
public:
    // Subject type id, and the event sent when a load attached a session.
    static constexpr int kTypeId = kProjectSessionTypeId;
    static constexpr DWORD kEventSessionLoaded = 0x8000;

    ~CPrjSessionProxy() override;

    // ISubject
    int GetTypeId() override { return kTypeId; }
    INotifier* GetNotifier() override;

    void Init(IProject* project, ISession* session);
    void SetSession(ISession* session);
    ISession* GetSession() const { return m_session; }  // no reference added

    const tstring& GetName();
    const tstring& GetXRef();
    const tstring& GetPluginName();

    // Creates the plug-in's session and lets it load its file; the session
    // is attached only when its file loaded, so that no later save writes
    // over a file the session could not read.
    void Load();
    // False at the first of "Name", "XRef", "Plugin" that is missing or empty.
    bool Read(IChunkReader* chunk);
    // Writes the "Session" entry and has a loaded session save its file;
    // false when the session's files were not written.
    bool Write(IChunkWriter* parent);

    // The session file the reference names: relative references are taken
    // in the project's folder; a reference that leaves that folder (an
    // absolute path elsewhere, a ".." step) gives false.
    static bool ResolveXRef(const tstring& projectPath, const tstring& xref, tstring& resolved);

private:
    void UpdateXRef();

    INotifier* m_notifier = nullptr;  // owned
    IProject* m_project = nullptr;  // not owned: the project owns this proxy
    tstring m_name;
    tstring m_xref;
    tstring m_pluginName;
    ISession* m_session = nullptr;  // one reference
};
