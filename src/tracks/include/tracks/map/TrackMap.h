/*
 * Ties the render tree to a window: it collects dirty bits, recomputes at paint time what they
 * name, and passes mouse input to the nodes. Setters and nodes add bits through SetDirtyFlags, so
 * several changes before one paint are handled together. Owners fetch nodes by id through the Get
 * and Find functions, while the fixed skeleton is reached through its own accessors. A button
 * press can leave a captured node that receives the drag until release, and the node's codes reach
 * the owners as ItemEvent. Pruning during such a call would delete a running node, which is why
 * rebuilds can be deferred.
 */
#pragma once
// The track map window: draws one track with everything shown on it through
// a render tree. Owners fill the tree on PreRenderEvent after each Rebuild;
// a static layer holds everything but the cursors, so a cursor move only
// copies it and draws the discs again.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "interfaces/notify/Subject.h"
#include "tracks/map/RenderTree.h"
#include "ui/controls/VxlCustom.h"
#include "ui/window/BackBuffer.h"
#include "ui/window/Event.h"

class CColorScheme;
class CColorSchemeEntryRef;
class CDataPortRef;
class CSizesScheme;
class CTrack;
class CTrackMarker;
class CTrackSectionCat;
class CTMColorAxisKey;
class CTMContour;
class CTMContourRoot;
class CTMCursor;
class CTMCursorContainer;
class CTMCustomKey;
class CTMDataPortCursor;
class CTMEditSectMarker;
class CTMKeysRoot;
class CTMLabel;
class CTMMaterialsRoot;
class CTMNote;
class CTMNoteContainer;
class CTMSectMarker;
class CTMSectMarkersRoot;
class CTMStartMarker;
class CTMZoomInd;
class IChunkReader;
class IChunkWriter;

// Dirty bits of the map (what the next paint recomputes).
constexpr DWORD kTMDirtyLayout = 0x1;
// These are masks to be combined: a cursor move together with changed notes gives 0x10 | 0x40 =
// 0x50. A new flag needs a bit that none of the others uses.
constexpr DWORD kTMDirtyRedraw = 0x2;
constexpr DWORD kTMDirtySizes = 0x8;
constexpr DWORD kTMDirtyCursor = 0x10;
constexpr DWORD kTMDirtySectMarkers = 0x20;
constexpr DWORD kTMDirtyNotes = 0x40;
constexpr DWORD kTMDirtyStartMarker = 0x80;
constexpr DWORD kTMDirtyBands = 0x100;
constexpr DWORD kTMDirtyMeasure = 0x200;
constexpr DWORD kTMDirtyPreRender = 0x8000;

// Item codes of ItemEvent.
enum TrackMapItemCode : int {
    // Nodes return these through the int code pointer of OnLButtonDown and OnEndDrag. The values
    // are written out so that inserting a code does not renumber those that owners already compare
    // against.
    kTMItemTrackClick = 1,
    kTMItemCursorDragBegun = 2,
    kTMItemCursorDragEnded = 3,
    kTMItemNoteDragBegun = 4,
    kTMItemNoteDragEnded = 5,
    kTMItemMarkerDragBegun = 6,
    kTMItemMarkerMoved = 7,
};

constexpr const char* kTrackMapLabelFont = "trackmap.label_font";
constexpr const char* kTrackMapClassName = "CTrackMap";

class CTrackMap : public CVxlCustom, public IObserver {
public:
    CTrackMap();
    // Has to be defined where CColorSchemeEntryRef is a complete type, because destroying
    // m_colorRefs deletes such objects and this header only declares the class.
    ~CTrackMap() override;
    CTrackMap(const CTrackMap&) = delete;
    CTrackMap& operator=(const CTrackMap&) = delete;

    CEvent PreRenderEvent;
    CEvent ContextMenuEvent;
    CEvent ItemEvent;
    CEvent ClickEvent;
    CEvent ButtonUpEvent;
    CEvent MouseMoveEvent;

    void CreateHwnd() override;
    // The track is not owned. Its owner has to set another one, or null, before destroying it,
    // since the map goes on drawing from this pointer.
    void SetTrack(CTrack* track);
    CTrack* GetTrack() const { return m_track; }
    // Prunes the owners' nodes and asks the next paint to fire
    // PreRenderEvent. Raised while a node or ItemEvent runs, it waits for
    // them to return, so that no node is deleted under its own call.
    void Rebuild();
    // Only adds bits: it can neither clear one nor cause a paint. Without an invalidation the bits
    // wait until the window is next painted.
    void SetDirtyFlags(DWORD bits) { m_dirty |= bits; }
    DWORD GetDirtyFlags() const { return m_dirty; }
    void InvalidateMap();

    // Entry 2, the range color, has no accessor of its own and is reached through this list.
    const std::vector<std::unique_ptr<CColorSchemeEntryRef>>& GetColorRefs() const { return m_colorRefs; }
    // This and the next two accessors index without a check, so the list must hold its four
    // entries, in the order given at m_colorRefs, before any of them is called.
    CColorSchemeEntryRef* GetBackgroundColorRef() const { return m_colorRefs[0].get(); }
    CColorSchemeEntryRef* GetForegroundColorRef() const { return m_colorRefs[1].get(); }
    CColorSchemeEntryRef* GetMarkColorRef() const { return m_colorRefs[3].get(); }
    COLORREF GetBackgroundColor(int printing) const;
    COLORREF GetForegroundColor(int printing) const;
    COLORREF GetMarkColor(int printing) const;
    void OnColorSchemesChanged(const CColorScheme* scheme);

    CSizesScheme* GetSizesScheme();
    int GetSize(const char* name);
    HFONT GetLabelFont() const;
    // Converts in place: the client point passed in is overwritten, so keep a copy if both are
    // needed.
    void ClientToModel(POINT& point);
    void Print(HDC dc);
    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* writer);

    // The accessors from here on return pointers into the tree that m_root owns. Callers must not
    // delete them, and they are null before the skeleton exists.
    CTMBackgroundNode* GetBackground() const { return m_background; }
    CTMModelRoot* GetModelRoot() const { return m_modelRoot; }
    CTMMaterialsRoot* GetMaterialsRoot() const { return m_materialsRoot; }
    CTMContourRoot* GetContourRoot() const { return m_contourRoot; }
    CTMOverlaysRoot* GetOverlaysRoot() const { return m_overlaysRoot; }
    CTMSectMarkersRoot* GetSectMarkersRoot() const { return m_sectMarkersRoot; }
    CTMStartMarker* GetStartMarker() const { return m_startMarker; }
    CTMNoteContainer* GetNoteContainer() const { return m_noteContainer; }
    CTMKeysRoot* GetKeys() const { return m_keysRoot; }
    CTMCursorContainer* GetCursorContainer() const { return m_cursorContainer; }
    CTMIDNodeContainer* GetZoomIndicators() const { return m_zoomIndicators; }
    CTMIDNodeContainer* GetLabels() const { return m_labels; }
    CTMLabel* GetTrackNameLabel() const { return m_trackNameLabel; }
    CTMRenderTreeRoot* GetRoot() const { return m_root.get(); }
    // The number of contours (the contour root's children).
    int GetContourCount() const;

    // The Get functions take what a node's constructor needs, such as the contour index or the
    // port, while the const Find functions take only the key. Nodes from either family may go at
    // the next Rebuild, since they are not kept by default, so fetch them again on PreRenderEvent
    // instead of storing the pointers.
    CTMContour* GetContour(const std::string& id, int contourIndex);
    CTMSectMarker* GetSectMarker(float distance);
    CTMEditSectMarker* GetEditSectMarker(CTrackMarker* marker);
    CTMCursor* GetCursor(const std::string& id, int contourIndex);
    CTMDataPortCursor* GetDataPortCursor(const std::string& id, int contourIndex, CDataPortRef* port,
                                         bool addRangeStart);
    CTMZoomInd* GetZoomIndicator(const std::string& id, int contourIndex);
    CTMColorAxisKey* GetColorAxisKey(const std::string& id);
    CTMCustomKey* GetCustomKey(const std::string& id);
    CTMLabel* GetLabel(const std::string& id);
    CTMNote* GetNote(const std::string& id, int kind);

    CTMContour* FindContour(const std::string& id) const;
    CTMSectMarker* FindSectMarker(float distance) const;
    CTMEditSectMarker* FindEditSectMarker(CTrackMarker* marker) const;
    CTMCursor* FindCursor(const std::string& id) const;
    CTMZoomInd* FindZoomIndicator(const std::string& id) const;
    CTMIDNode* FindKey(const std::string& id) const;
    CTMLabel* FindLabel(const std::string& id) const;
    CTMNote* FindNote(const std::string& id) const;

    // Takes the same arguments as CTMNote's token constructor, so the four strings determine the
    // id under which a pinned place is saved.
    CTMNote* AddTokenNote(const std::string& trackName, const std::string& checksum, const std::string& noteClass,
                          const std::string& range, int kind);
    CTMNote* AddUniqueNote();
    void ShowSectionCategory(CTrackSectionCat* category, bool markers, bool labels);

    void ShowAllColorBands();
    void HideAllColorBands();
    bool HitTestColorKeys(POINT client);

    // How many times the static layer was rendered (for measurements).
    int GetStaticRenderCount() const { return m_staticRenders; }

    void OnNotify(ISubject* subject, DWORD events) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    // Works with m_deferDepth and m_rebuildPending to hold back a Rebuild while node or event code
    // is running.
    class DeferRebuild;

    void BuildSkeleton();
    void FirePreRender();
    void OnPaint();
    // Draws the static part of the tree; RenderCursors is a separate pass that has to come after
    // it, so that the discs lie on top.
    void RenderTree(const RECT& rect, HDC dc, int printing);
    void RenderCursors(const RECT& rect, HDC dc, int printing);
    void ResizeLayers();
    bool OnLButtonDown(WPARAM keys, LPARAM position);
    void OnMouseMove(WPARAM keys, LPARAM position);
    void OnLButtonUp(WPARAM keys, LPARAM position);
    bool OnContextMenuMessage(LPARAM position);
    void FireItem(int code, INT_PTR value);
    // Needed because m_captured is a bare pointer: it must not survive the node it points to.
    void ForgetCapture();
    void Prune();

    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colorRefs;   // background, foreground, range, mark
    CSizesScheme* m_sizes = nullptr;                                  // owned, observed
    CTrack* m_track = nullptr;                                        // not owned, observed
    // Cursor discs must not be drawn into this buffer. They would become part of the picture that
    // is copied for each cursor move, and the old disc would stay visible beside the new one.
    CBackBuffer m_static;
    CBackBuffer m_composite;
    // Declared after the color references and the buffers, so it is destroyed before them and the
    // nodes go while those still exist. The node pointers that follow are shortcuts into this tree
    // and own nothing.
    std::unique_ptr<CTMRenderTreeRoot> m_root;
    CTMBackgroundNode* m_background = nullptr;
    CTMModelRoot* m_modelRoot = nullptr;
    CTMMaterialsRoot* m_materialsRoot = nullptr;
    CTMContourRoot* m_contourRoot = nullptr;
    CTMSectMarkersRoot* m_sectMarkersRoot = nullptr;
    CTMStartMarker* m_startMarker = nullptr;
    CTMCursorContainer* m_cursorContainer = nullptr;
    CTMIDNodeContainer* m_zoomIndicators = nullptr;
    CTMOverlaysRoot* m_overlaysRoot = nullptr;
    CTMKeysRoot* m_keysRoot = nullptr;
    CTMIDNodeContainer* m_labels = nullptr;
    CTMLabel* m_trackNameLabel = nullptr;
    CTMNoteContainer* m_noteContainer = nullptr;
    DWORD m_dirty = 0;
    // Null while nothing is being dragged, so mouse moves and button releases have to check it
    // first.
    CTMRenderTreeNode* m_captured = nullptr;
    // A counter and not a flag, because calls can nest: an ItemEvent handler that runs inside a
    // node's mouse call takes the depth to 2. A pending rebuild has to wait until it is back at 0,
    // not just until the inner call returns.
    int m_deferDepth = 0;
    bool m_rebuildPending = false;
    // A cursor move that only copies the static layer leaves this count unchanged, which makes
    // needless full renders easy to spot.
    int m_staticRenders = 0;
};

// The label font of the host's font manager ("Small Fonts", 7 points),
// made at the plug-in's start and removed at its end.
void CreateTrackMapLabelFontDefault();
// Counterpart of CreateTrackMapLabelFontDefault; call it after the last map that uses the font has
// gone.
void RemoveTrackMapLabelFont();
