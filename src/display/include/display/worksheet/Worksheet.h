#pragma once
// A worksheet: one page of a workbook, the container of the components the
// user places on a 0..100 grid, shown in a scrolling canvas. It creates
// components from their type names, saves and restores itself and them,
// pastes and restores deleted components, clones itself and routes the
// commands of its components on to its workbook.
#include <memory>
#include <vector>

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/MemBlobStream.h"
#include "core/chunks/StoredChunk.h"
#include "core/notifier/Notifier.h"
#include "display/controls/ControlContainer.h"
#include "display/worksheet/PageRenderer.h"
#include "interfaces/notify/SubjectTypes.h"
#include "ui/controls/ActionHandler.h"

class CControlWindow;
class CVxlPopupMenu;
class IWorksheetOwner;

constexpr DWORD kWorksheetRenamed = 0x20001;

// Command ids of the worksheet's own actions.
constexpr int kCmdWorksheetPaste = 13690;
constexpr int kCmdWorksheetUndoDelete = 13699;

class CWorksheet : public CControlContainer, public CActionHandler, public CSubject, public IPageRenderer {
public:
    explicit CWorksheet(IWorksheetOwner* owner);
    ~CWorksheet() override;

    // IControlContainer
    IControlSession* GetSession() override;
    void SetActiveControl(IControl* control) override;
    void OnFocusChanged() override;
    IActionHandler* GetActionHandler() override { return this; }
    HWND GetControlParent() override;
    CVxlPopupMenu* GetContextMenu() override;
    POINT GetScrollOffset() override;
    void RebindControls() override;

    // CControlContainer
    bool SetName(const tstring& name) override;
    bool CreateControl(const char* typeName, IControl** control) override;
    bool RemoveControl(IControl* control) override;
    void PasteControls(const POINT* screenPosition) override;
    void RestoreDeletedControls(const POINT* screenPosition) override;
    virtual bool Clone(CWorksheet** copy);

    // CActionHandler
    IActionHandler* GetParentHandler() override;
    HWND GetAcceleratorWindow() override;

    // ISubject
    int GetTypeId() override { return kWorksheetTypeId; }
    INotifier* GetNotifier() override;

    // Names read from a file are cut to this many characters (the bound of
    // workbook names): a longer one buys nothing and costs every list and
    // tab that shows it.
    static constexpr size_t kMaxLoadedNameLength = 200;
    static tstring LoadedName(const tstring& saved);

    IWorksheetOwner* GetOwner() const { return m_owner; }
    void SetOwner(IWorksheetOwner* owner) { m_owner = owner; }
    int GetChunkId() const { return kChunkWorksheet; }
    void SaveTo(IChunkWriter* parent);
    void Save(IChunkWriter* writer);
    bool Load(IChunkReader* reader);
    bool Rename(const tstring& name);
    bool GetShowCursorValues() const { return m_showCursorValues; }
    void SetShowCursorValues(bool show);
    // Created on first use; owned by the worksheet.
    CControlWindow* GetHostWindow();
    CControlWindow* FindHostWindow() const { return m_hostWindow.get(); }
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_active; }
    bool AddNewControl(IControl* control, const POINT* screenPosition);
    bool AddPastedControl(IControl* control, const POINT* screenPosition);
    bool CanPaste();
    void ReapplyGridRects();
    void UpdateEditActions();
    CVxlPopupMenu* GetEditMenu();
    bool CreateControlFromChunk(IChunkReader* reader, IControl** control);
    // The type a saved component is made as: its "Id", except that a
    // time/distance graph saved with a numeric mode id other than 0 is an
    // outing graph (older files); a graph that names its mode stays one.
    static std::string TypeOfSavedControl(IChunkReader* reader);
    // Saved components this program could not make, or whose name another
    // component of the worksheet has: kept as they were read and written
    // back with the others.
    size_t GetKeptControlCount() const { return m_keptControls.size(); }
    bool PasteFromBlob(CMemBlobStream& blob, const POINT* screenPosition);

    RECT CascadeRect(RECT rect);

    // IPageRenderer: the worksheet prints as one page, the header on top
    // and the components at their places, on the host's printer.
    bool RenderPage(HDC dc, int page) override;
    int Print() override;
    // The framed header (points); its height.
    int RenderPageHeader(HDC dc, int pageWidth) override;

private:
    // A new component added from a menu (no position, leastCovering) goes
    // where it overlaps the other components least.
    bool AddPlaced(IControl* control, RECT rect, bool wholeSheetCase, const POINT* screenPosition, bool leastCovering);
    // The place of the cascaded rectangle's size, within the grid, that
    // overlaps the components' grid rectangles least; the cascaded place
    // itself when none overlaps less.
    RECT LeastCoveringRect(const RECT& cascaded);
    RECT PlaceAtPoint(IControl* control, const RECT& rect, POINT screenPosition);
    void ConvertPixelRects();
    // A component's chunk kept as it was read, to be written back; false
    // when it could not be read whole.
    bool KeepControlChunk(IChunkReader* reader);
    void KeepUnmadeControl(IChunkReader* reader);
    // The components of a "Controls" chunk; those whose name a component of
    // the worksheet already has are left out (and not made) but kept for
    // the file, their names collected.
    void LoadControls(IChunkReader* list, std::vector<tstring>& leftOut);
    int OnPasteAction(CVxlAction* action);
    int OnUndoDeleteAction(CVxlAction* action);
    int OnEditMenuOpening(INT_PTR, INT_PTR, INT_PTR);
    void UnmergeEditMenu();

    IWorksheetOwner* m_owner;   // not owned
    std::unique_ptr<CControlWindow> m_hostWindow;
    bool m_active = false;
    bool m_showCursorValues = true;
    std::unique_ptr<CVxlPopupMenu> m_contextMenu;
    std::unique_ptr<CVxlPopupMenu> m_editMenu;   // merged into the host's bar while active
    bool m_editMenuMerged = false;
    INotifier* m_notifier = nullptr;   // owned
    std::vector<std::unique_ptr<CStoredChunk>> m_keptControls;
};
