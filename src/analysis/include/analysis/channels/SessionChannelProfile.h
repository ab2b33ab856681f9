#pragma once
// The channel profile of an analysis session: the logs and maths files a
// session has open, each an item of the profile. Attached logs receive the
// global maths, their local maths, the setup-sheet details of their car and
// the profile's alias channels, in that order; lookups search the active
// log's main layer, then its "Details" layer, then its "SetupSheet" layer.
// The global maths is one maths block whose children are the blocks of the
// attached maths files; each log's layers carry it beside the log's own
// (local) maths.

#include <map>
#include <memory>
#include <ranges>
#include <vector>

#include "channels/ChannelColors.h"
#include "data/ChannelProfile.h"
#include "core/tstring.h"

class CChannelBlock;
class CChannel;
class CDataBlock;
class CDataSource;
class CDelvarProfile;
class CDelvarSession;
class CImportMap;
class CMathBlock;
class IMathPluginFactory;
class CVxlFileObserver;
class IRangeQualifier;

class CSessionChannelProfile : public CChannelProfile, public IChannelColorSource {
public:
    class CItem {
    public:
        virtual ~CItem();
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        const tstring& GetPath() const { return m_path; }
        CSessionChannelProfile* GetProfile() const { return m_profile; }
        // Leaves the current profile (detaching), then joins the new one.
        void SetProfile(CSessionChannelProfile* profile);
        virtual CDataBlock* GetDataBlock() = 0;
        virtual bool Save() = 0;
        virtual bool DeleteFile() { return false; }
        virtual bool Rename(const tstring& newPath) { return false; }

    protected:
        explicit CItem(tstring path) : m_path(std::move(path)) {}
        virtual void Attach() = 0;
        virtual void Detach() = 0;

        CSessionChannelProfile* m_profile = nullptr;   // not owned
        std::unique_ptr<CDataBlock> m_dataBlock;
        tstring m_path;
    };

    // A log file; its data source (with maths) exists once opened.
    class CLoggedItem : public CItem {
    public:
        CLoggedItem(tstring path, IRangeQualifier* qualifier) : CItem(std::move(path)), m_qualifier(qualifier) {}
        CDataBlock* GetDataBlock() override { return m_dataBlock.get(); }
        // A CMathsDataSource.
        CDataSource* GetDataSource() const;
        // Writes the log's side file; false when not opened.
        bool Save() override;
        // Opens the log (full read, plus drag-run details when the flags
        // ask for them); true when the item has a data source afterwards.
        bool Open(IQuantityMgr* quantities, CImportMap* importMap, unsigned flags);

    protected:
        void Attach() override;
        void Detach() override;

    private:
        IRangeQualifier* m_qualifier;   // not owned
    };

    // A maths file; its maths source is made and read on first use. The
    // factory (not owned) makes the built-in maths plug-ins the file names.
    class CMathItem : public CItem {
    public:
        explicit CMathItem(tstring path, IMathPluginFactory* plugins = nullptr)
            : CItem(std::move(path)), m_plugins(plugins)
        {
        }
        CDataBlock* GetDataBlock() override;
        // The maths source's block.
        CMathBlock* GetMathBlock();
        // Writes the maths back only when they were read as maths.
        bool Save() override;
        bool DeleteFile() override;
        // False when a file of the new path exists or the move fails.
        bool Rename(const tstring& newPath) override;

    protected:
        void Attach() override;
        void Detach() override;

    private:
        IMathPluginFactory* m_plugins;   // not owned
    };

    CSessionChannelProfile(CDelvarSession* session, CDelvarProfile* analysisProfile);
    ~CSessionChannelProfile() override;

    CDelvarSession* GetSession() const { return m_session; }
    // IChannelColorSource: the session's channel colours.
    CColorScheme* GetChannelColorScheme() override;
    CDelvarProfile* GetAnalysisProfile() const { return m_analysisProfile; }

    // Takes the item, attaches it and answers it; null for none.
    CItem* AddItem(std::unique_ptr<CItem> item);
    // Saves the item and hands it back; null when it is not listed.
    std::unique_ptr<CItem> RemoveItem(CItem* item);
    CItem* FindItem(CDataBlock* block) const;
    bool ContainsFile(const tstring& path) const;
    // The items in the order added, as plain pointers.
    auto GetItems() const
    {
        return m_items | std::views::transform([](const std::unique_ptr<CItem>& item) { return item.get(); });
    }
    const std::vector<CLoggedItem*>& GetAttachedLogs() const { return m_logs; }
    const std::vector<CMathItem*>& GetAttachedMaths() const { return m_maths; }
    void AttachLog(CLoggedItem* item);
    void DetachLog(CLoggedItem* item);
    void AttachMaths(CMathItem* item);
    void DetachMaths(CMathItem* item);

    CItem* GetActiveItem() const { return m_active; }
    void SetActiveItem(CItem* item) { m_active = item; }
    CDataSource* GetActiveDataSource() const override;
    std::vector<CDataSource*> GetAttachedDataSources() const override;
    // The global maths, made on first use.
    CMathBlock* GetMaths() override;

    // Lookups in the active log. An empty layer name is the main layer.
    CChannelDescriptorBlock* GetDescriptorBlock(const tstring& layerName = tstring()) override;
    CChannelBlock* GetChannelBlock(const tstring& layerName = tstring());
    CChannelDescriptor* FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block) override;
    CChannelDescriptor* FindDescriptorByTitle(const tstring& title, CChannelDescriptorBlock* block = nullptr);
    CChannel* FindChannel(const CQualifiedName& name, CChannelBlock* block = nullptr) override;

    // Merges for one item, or for every attached log when none is given.
    void MergeGlobalMaths(CItem* item = nullptr);
    void MergeLocalMaths(CItem* item = nullptr);
    void MergeAliases(CItem* item = nullptr);
    void MergeSetupSheet(CItem* item);
    void MergeAll() override;
    void ReloadSetupSheets();
    void RefreshAll(bool recompute) override;

    CImportMap* GetImportMap() override;
    bool LoadOverrides(const tstring& path);
    bool SaveOverrides(const tstring& path);
    bool LoadAliases(const tstring& path);
    bool SaveAliases(const tstring& path);
    bool LoadImportMap(const tstring& path);
    bool SaveImportMap(const tstring& path);

    // The log's workbook: the project's setup-sheet folder joined with its
    // "Vehicle Id" ("Unknown" without one) made a plain file name, plus ".xls".
    tstring GetSetupSheetPath(CChannelBlock* details) override;
    COLORREF GetDescriptorColor(CChannelDescriptor* descriptor) override;
    // Watches the setup-sheet folders of the attached logs; made on first
    // use with the settle delay of the preference "SetupSheetDelay".
    CVxlFileObserver* GetSetupSheetObserver();
    // The rows of a workbook its last reading left out, each "row 3: why";
    // the path's case does not matter.
    void SetSetupSheetRowsLeftOut(const tstring& workbook, std::vector<tstring> rows);
    std::vector<tstring> GetSetupSheetRowsLeftOut(const tstring& workbook) const;

    // How many merges of each kind ran, for the progress shown while
    // attaching and for callers that wait for a merge.
    struct MergeCounts {
        int globalMaths = 0, localMaths = 0, setupSheet = 0, aliases = 0;
    };
    const MergeCounts& GetMergeCounts() const { return m_mergeCounts; }

private:
    void NotifyChanged();
    void SetProgressText(unsigned textId);
    template <class Merge>
    void ForEachLog(CItem* item, Merge merge);

    CDelvarSession* m_session;                 // owner
    CDelvarProfile* m_analysisProfile;         // not owned
    std::vector<std::unique_ptr<CItem>> m_items;
    std::vector<CLoggedItem*> m_logs;          // not owned
    std::vector<CMathItem*> m_maths;           // not owned
    CItem* m_active = nullptr;                 // not owned
    std::unique_ptr<CImportMap> m_importMap;
    std::unique_ptr<CMathBlock> m_globalMaths;   // children taken back as the maths items detach
    std::unique_ptr<CVxlFileObserver> m_setupSheetObserver;
    struct NoCaseLess {
        bool operator()(const tstring& a, const tstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
    };
    std::map<tstring, std::vector<tstring>, NoCaseLess> m_setupSheetRowsLeftOut;
    MergeCounts m_mergeCounts;
};
