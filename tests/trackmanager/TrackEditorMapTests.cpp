// The track editor's map beside its section editor, by real input: the
// selected section's start marker highlighted and its stretch under the
// zoom indicator (across the start line too), a click on the track line
// selecting the section there, the section labels switched by their check
// box (kept in the preferences), the start/finish arrow on closed laps only
// and the map's frame; and the section tree's images and menus.
#include <gtest/gtest.h>


#include "ModalDialogs.h"
#include "RealInput.h"
#include "TrackBuilders.h"
#include "TrackPreferences.h"
#include "core/AppContext.h"
#include "core/prefs/PrefAccess.h"
#include "trackmanager/dialogs/TrackEditDialog.h"
#include "trackmanager/dialogs/TrackSectionControl.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlTree.h"

namespace {

using Editor = Scripted<CTrackEditDialog>;

CTrackSection* SectionNamed(CTrack& track, const wchar_t* name)
{
    return track.GetDefaultSectionCategory()->FindSection(name);
}

void Repaint(Editor& running)
{
    ::RedrawWindow(running.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

struct Highlight {
    float from = -1.0f;
    float to = -1.0f;
    std::vector<std::wstring> marked;   // the highlighted markers
};

Highlight ReadHighlight(Editor& running)
{
    Highlight seen;
    CTrackMap* map = running.GetMap();
    if (CTMZoomInd* zoom = map->FindZoomIndicator(CTrackEditDialog::kZoomIndicatorId)) {
        seen.from = zoom->GetFrom();
        seen.to = zoom->GetTo();
    }
    for (CTMRenderTreeNode* child : map->GetSectMarkersRoot()->GetChildren()) {
        auto* item = dynamic_cast<CTMEditSectMarker*>(child);
        if (item && (item->GetState() & CTMSectMarkerBase::kHighlighted)) seen.marked.push_back(item->GetTrackMarker()->GetName());
    }
    return seen;
}

class TrackEditorMap : public WithTrackPreferences {
protected:
    void SetUp() override
    {
        WithTrackPreferences::SetUp();
        prefs->SetInt(L"TrackEditShowNotes", 1);
    }
};

// The entries of the popup menu shown next ("-" for a separator, "(x)" for a
// greyed one), read by a timer of the dialog's thread; then the key is
// pressed in it.
struct MenuAnswer {
    std::vector<std::wstring> entries;
    WORD key = 0;

    void Start(WORD pressed)
    {
        key = pressed;
        s_current = this;
        ::SetTimer(nullptr, 0, 50, &MenuAnswer::OnTimer);
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND popup = ::FindWindowW(L"#32768", nullptr);
        if (!s_current || !popup || !::IsWindowVisible(popup)) return;
        ::KillTimer(nullptr, id);
        auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
            const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
            wchar_t text[64] = {};
            ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
            s_current->entries.push_back((state & MF_SEPARATOR) ? L"-"
                                         : (state & MF_GRAYED) ? L"(" + std::wstring(text) + L")"
                                                               : text);
        }
        modal::PressKey(s_current->key);
        s_current = nullptr;
    }

    static inline MenuAnswer* s_current = nullptr;
};

void RightClickAt(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    ::RightClickAt(client);
}

HTREEITEM ItemOf(HWND tree, const std::wstring& text)
{
    for (HTREEITEM item = TreeView_GetRoot(tree); item;) {
        if (modal::TreeItemText(tree, item) == text) return item;
        HTREEITEM next = TreeView_GetChild(tree, item);
        if (!next) next = TreeView_GetNextSibling(tree, item);
        while (!next && (item = TreeView_GetParent(tree, item)) != nullptr) next = TreeView_GetNextSibling(tree, item);
        item = next;
    }
    return nullptr;
}

POINT CentreOf(HWND tree, HTREEITEM item)
{
    RECT label{};
    TreeView_GetItemRect(tree, item, &label, TRUE);
    return POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
}

} // namespace

// "Over" runs from 900 m across the line to 100 m: the indicator spans
// -100 .. 100 and B is marked; a click in the middle of the line (500 m)
// selects "Main": 100 .. 900 with A marked.
TEST_F(TrackEditorMap, TheSelectedSectionIsMarkedAndAClickOnTheLineSelectsTheSectionThere)
{
    CTrack track(L"Ring", nullptr);
    RoundLapWithTwoSections(track);
    Editor dialog(&track, true);
    dialog.stepDelay = 200;
    Highlight over, main;
    std::wstring clicked;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Over")); };
    dialog.steps = {Repaint,
                    [&](Editor& running) {
                        over = ReadHighlight(running);
                        // The map point at 500 m, where it is drawn.
                        const CTrackPoint& half = track.GetPoints()[50];
                        modal::ClickAt(running.GetMap()->GetHwnd(), running.GetMap()->GetModelRoot()->ModelToClient(POINT{half.x, half.y}));
                    },
                    Repaint,
                    [&](Editor& running) {
                        main = ReadHighlight(running);
                        if (CTrackSection* section = running.GetSectionControl()->GetSelectedSection())
                            clicked = section->GetName();
                        running.PostMessage(WM_COMMAND, IDCANCEL);
                    }};
    dialog.DoModal();
    EXPECT_EQ(-100.0f, over.from);
    EXPECT_EQ(100.0f, over.to);
    EXPECT_EQ(std::vector<std::wstring>{L"B"}, over.marked);
    EXPECT_EQ(L"Main", clicked);
    EXPECT_EQ(100.0f, main.from);
    EXPECT_EQ(900.0f, main.to);
    EXPECT_EQ(std::vector<std::wstring>{L"A"}, main.marked);
}

// Set from the preference; unchecked, the map loses the labels, and OK keeps
// the choice (and the editor's placement, under "TrackEditor"). Without
// section editing there is no such box.
TEST_F(TrackEditorMap, TheLabelsCheckBoxSwitchesTheSectionLabelsAndOkKeepsItsState)
{
    CTrack track(L"Ring", nullptr);
    RoundLapWithTwoSections(track);
    const std::wstring previousKey = GetAppContext()->GetRegistryKey() ? GetAppContext()->GetRegistryKey() : L"";
    GetAppContext()->SetRegistryKey(L"SOFTWARE\\Vexlo\\EditorTests");
    Editor dialog(&track, true);
    dialog.stepDelay = 200;
    size_t labelsBefore = 0, labelsAfter = 99;
    bool checked = false;
    dialog.steps = {Repaint,
                    [&](Editor& running) {
                        checked = running.GetLabelsCheckBox()->GetCheck();
                        labelsBefore = running.GetMap()->GetNoteContainer()->GetChildren().size();
                        modal::Click(running.GetLabelsCheckBox()->GetHwnd());
                    },
                    Repaint,
                    [&](Editor& running) {
                        labelsAfter = running.GetMap()->GetNoteContainer()->GetChildren().size();
                        running.PostMessage(WM_COMMAND, IDOK);
                    }};
    dialog.DoModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(2u, labelsBefore) << "one label per section";
    EXPECT_EQ(0u, labelsAfter);
    EXPECT_EQ(0, ReadPrefInt(L"TrackEditShowNotes"));
    HKEY placement = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\EditorTests\\TrackEditor", 0, KEY_READ, &placement));
    if (placement) RegCloseKey(placement);
    GetAppContext()->SetRegistryKey(previousKey.empty() ? nullptr : previousKey.c_str());

    Editor plain(&track, false);
    bool hidden = false;
    plain.script = [&](Editor& running) {
        hidden = !running.GetLabelsCheckBox() && modal::FindWindowOf(running.GetHwnd(), L"Button", L"S&how section labels") == nullptr;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    plain.DoModal();
    EXPECT_TRUE(hidden);
}

// Categories and the root show the first image, sections the second; a
// section's menu splits it (also one centred on the start line, which is cut
// there), the root's and the empty space's offer a new category only.
TEST_F(TrackEditorMap, TheTreeShowsItsImagesAndItsMenusOfferWhatTheItemAllows)
{
    CTrack track(L"Ring", nullptr);
    RoundLapWithTwoSections(track);
    Editor dialog(&track, true);
    dialog.stepDelay = 200;
    std::vector<int> images;
    int imageCount = 0;
    MenuAnswer sectionMenu, rootMenu, emptyMenu, renameMenu;
    bool editing = false;
    dialog.steps = {
        [&](Editor& running) {
            HWND tree = running.GetSectionControl()->GetTree()->GetHwnd();
            imageCount = ImageList_GetImageCount(TreeView_GetImageList(tree, TVSIL_NORMAL));
            for (const wchar_t* name : {L"Track Sections", L"Default", L"Main"}) {
                TVITEMW item{TVIF_IMAGE | TVIF_SELECTEDIMAGE, ItemOf(tree, name)};
                TreeView_GetItem(tree, &item);
                images.push_back(item.iImage);
                images.push_back(item.iSelectedImage);
            }
            sectionMenu.Start('S');
            RightClickAt(tree, CentreOf(tree, ItemOf(tree, L"Over")));
        },
        [&](Editor& running) {
            HWND tree = running.GetSectionControl()->GetTree()->GetHwnd();
            rootMenu.Start(VK_ESCAPE);
            RightClickAt(tree, CentreOf(tree, ItemOf(tree, L"Track Sections")));
        },
        [&](Editor& running) {
            HWND tree = running.GetSectionControl()->GetTree()->GetHwnd();
            RECT client{};
            ::GetClientRect(tree, &client);
            emptyMenu.Start(VK_ESCAPE);
            RightClickAt(tree, POINT{client.right / 2, client.bottom - 4});
        },
        [&](Editor& running) {
            HWND tree = running.GetSectionControl()->GetTree()->GetHwnd();
            renameMenu.Start('R');
            RightClickAt(tree, CentreOf(tree, ItemOf(tree, L"Main")));
        },
        [&](Editor& running) {
            HWND tree = running.GetSectionControl()->GetTree()->GetHwnd();
            editing = TreeView_GetEditControl(tree) != nullptr;
            modal::PressKey(VK_ESCAPE);
        },
        [&](Editor& running) {
            running.PostMessage(WM_COMMAND, IDCANCEL);
        }};
    dialog.DoModal();
    EXPECT_TRUE(editing) << "Rename starts editing the item's label";
    EXPECT_EQ(2, imageCount);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 1}), images);
    EXPECT_EQ((std::vector<std::wstring>{L"Split &Section", L"-", L"&Rename", L"-", L"&Delete"}), sectionMenu.entries);
    EXPECT_EQ(3u, track.GetDefaultSectionCategory()->GetSections().size()) << "the section was split";
    EXPECT_EQ((std::vector<std::wstring>{L"New &Category...", L"-", L"(&Rename)", L"-", L"(&Delete)"}), rootMenu.entries);
    EXPECT_EQ(std::vector<std::wstring>{L"New &Category..."}, emptyMenu.entries);
}

// The start/finish arrow is drawn on a closed lap only; the map is framed by
// a sunken edge on either.
TEST_F(TrackEditorMap, TheStartFinishArrowShowsOnAClosedLapOnlyAndTheMapIsFramed)
{
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        CTrack track(L"Ring", nullptr);
        RoundLapWithTwoSections(track);
        track.SetClosed(closed);
        Editor dialog(&track, true);
        dialog.stepDelay = 200;
        bool visible = !closed;
        COLORREF arrow = 0, mark = 1, background = 2, corner = 2, inside = 3;
        dialog.steps = {Repaint, [&](Editor& running) {
                            CTrackMap* map = running.GetMap();
                            visible = map->GetStartMarker()->IsVisible();
                            mark = map->GetMarkColor(0);
                            background = map->GetBackgroundColor(0);
                            // The arrow's corners average to a point inside its shaft.
                            POINT centre{0, 0};
                            const POINT* points = map->GetStartMarker()->GetArrow();
                            for (int i = 0; i < CTMStartMarker::kArrowPoints; ++i) {
                                centre.x += points[i].x;
                                centre.y += points[i].y;
                            }
                            centre.x /= CTMStartMarker::kArrowPoints;
                            centre.y /= CTMStartMarker::kArrowPoints;
                            const ScreenPixels pixels(map->GetHwnd());
                            arrow = pixels.At(centre.x, centre.y);
                            corner = pixels.At(0, 0);
                            inside = pixels.At(4, pixels.Height() - 6);
                            running.PostMessage(WM_COMMAND, IDCANCEL);
                        }};
        dialog.DoModal();
        EXPECT_EQ(closed, visible);
        EXPECT_EQ(closed, arrow == mark);
        EXPECT_NE(background, corner);
        EXPECT_EQ(background, inside);
    }
}
