/*
 * Shows a list of owned buttons in the system toolbar control, ordered by priority, with
 * separators worked out from the breaks the buttons ask for. Buttons may be added before the
 * window exists; OnCreate then inserts them. Separators live only in the control, so a position
 * there can differ from an index in m_buttons, and the code goes from one to the other through the
 * command id. Images are kept by action id in m_imageKeys, whose order matches the image list.
 */
#include "ui/controls/VxlToolBar.h"

#include <algorithm>

#include "ui/actions/VxlAction.h"
#include "platform/gdi/Bitmap.h"

namespace {

constexpr int kImageSize = 16;
// The colour an action's bitmap leaves transparent.
constexpr COLORREF kTransparent = RGB(0, 255, 255);

} // namespace

platform::WindowClassInfo CVxlToolBar::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlToolBar";
    info.superclassOf = TOOLBARCLASSNAMEW;
    return info;
}

CVxlToolBar::CVxlToolBar()
{
    m_images.Create(kImageSize, kImageSize, ILC_COLOR32);
}

CVxlToolBar::~CVxlToolBar()
{
    // The control goes before the image list it shows.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    // A button going finds the tool bar empty already.
    std::vector<std::unique_ptr<IVxlToolBarButton>> buttons;
    buttons.swap(m_buttons);
}

DWORD CVxlToolBar::GetWndStyle()
{
    // The CCS_ flags stop the control from sizing itself and from moving to an edge of its parent.
    DWORD style = CVxlWindow::GetWndStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                  CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (m_transparent.GetValue()) style |= TBSTYLE_TRANSPARENT;
    return style;
}

LRESULT CVxlToolBar::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT base = ImplBase::OnCreate(message, wParam, lParam, handled);
    handled = true;
    // The control sets itself up (and makes its tool tip) first.
    if (base == -1 || DefWindowProc(message, wParam, lParam) == -1) return -1;
    // The control must know the record's size before any button is added.
    SetButtonStructSize(sizeof(TBBUTTON));
    for (const auto& button : m_buttons) InsertButtonControl(button.get(), -1);
    UpdateSeparators();
    // The view that receives the tool tip's requests finds this tool bar here.
    if (HWND tip = GetToolTips()) SetToolTipOwner(tip, m_hWnd);
    return 0;
}

IVxlToolBarButton* CVxlToolBar::AddButton(std::unique_ptr<IVxlToolBarButton> owned)
{
    IVxlToolBarButton* button = owned.get();
    if (!button) return nullptr;
    // The new button goes before the first one with a higher number, so equal priorities keep the
    // order of adding. With 50, 100, 200 in the list, another 100 lands between 100 and 200.
    auto before = std::find_if(m_buttons.begin(), m_buttons.end(), [button](const auto& other) {
        return other->GetPriority() > button->GetPriority();
    });
    // Read before the insertion, which makes the iterator invalid.
    IVxlToolBarButton* next = before == m_buttons.end() ? nullptr : before->get();
    m_buttons.insert(before, std::move(owned));
    button->SetToolBar(this);
    if (!m_hWnd) return button;
    const int position = next ? CommandToIndex(static_cast<UINT>(next->GetId())) : -1;
    if (InsertButtonControl(button, position)) UpdateSeparators();
    return button;
}

std::unique_ptr<IVxlToolBarButton> CVxlToolBar::RemoveButton(IVxlToolBarButton* button)
{
    const int index = IndexOfButton(button);
    if (index < 0) return nullptr;
    auto it = m_buttons.begin() + index;
    std::unique_ptr<IVxlToolBarButton> removed = std::move(*it);
    m_buttons.erase(it);
    if (m_hWnd && DeleteButton(CommandToIndex(static_cast<UINT>(button->GetId())))) UpdateSeparators();
    // The button outlives its place here, so its link back is cut before the caller takes
    // ownership.
    button->SetToolBar(nullptr);
    return removed;
}

int CVxlToolBar::IndexOfButton(IVxlToolBarButton* button)
{
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                           [button](const auto& other) { return other.get() == button; });
    return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
}

IVxlToolBarButton* CVxlToolBar::FindButton(int commandId)
{
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                           [commandId](const auto& button) { return button->GetId() == commandId; });
    return it == m_buttons.end() ? nullptr : it->get();
}

void CVxlToolBar::UpdateButton(IVxlToolBarButton* button, int what)
{
    if (!button || !m_hWnd) return;
    const UINT id = static_cast<UINT>(button->GetId());
    if (what & kUpdateState) SetState(id, button->GetButtonInfo()->fsState);
    if (!(what & kUpdateImage)) return;
    auto key = std::find(m_imageKeys.begin(), m_imageKeys.end(), button->GetId());
    IVxlAction* action = button->GetAction();
    if (key == m_imageKeys.end() || !action) return;
    if (const platform::Bitmap bitmap{action->LoadBitmap()}) {
        // The new picture takes the old one's slot, so the image index stored in the control stays
        // right.
        m_images.Replace(static_cast<int>(key - m_imageKeys.begin()), bitmap, kTransparent);
    }
    Invalidate(true);
}

bool CVxlToolBar::InsertButtonControl(IVxlToolBarButton* button, int position)
{
    // One command id stands for one button in the control; a second with the same id is turned
    // away with false.
    if (CommandToIndex(static_cast<UINT>(button->GetId())) != -1) return false;
    if (button->GetImage() < 0) button->SetImage(AddImage(button));
    if (button->GetImage() < 0) {
        SetBitmapSize(0, 0);
        SetButtonSize(16, 16);
    } else {
        SetImageList(m_images.Normal());
        SetDisabledImageList(m_images.Disabled());
    }
    const TBBUTTON* record = button->GetButtonInfo();
    return position < 0 ? AddButtons(1, record) : InsertButton(position, record);
}

int CVxlToolBar::AddImage(IVxlToolBarButton* button)
{
    IVxlAction* action = button->GetAction();
    if (!action || action->GetBitmapId() == -1) return I_IMAGENONE;
    auto key = std::find(m_imageKeys.begin(), m_imageKeys.end(), action->GetId());
    // Buttons whose actions share an id share one image: with keys {7, 9}, action 9 gets image 1.
    if (key != m_imageKeys.end()) return static_cast<int>(key - m_imageKeys.begin());
    const platform::Bitmap bitmap(action->LoadBitmap());
    if (bitmap.IsNull()) return -1;
    const int index = m_images.Add(bitmap, kTransparent);
    // A key is stored only for an image that was really added, otherwise later keys would no
    // longer match their image positions.
    if (index >= 0) m_imageKeys.push_back(action->GetId());
    return index;
}

bool CVxlToolBar::IsSeparatorAt(int index)
{
    TBBUTTON item{};
    return SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) &&
           (item.fsStyle & BTNS_SEP);
}

bool CVxlToolBar::WantsBreakBetween(int before, int after)
{
    const int count = GetButtonCount();
    // Both numbers count buttons in m_buttons, not positions in the control.
    if (before < 0 || after >= count) return false;
    return m_buttons[static_cast<size_t>(before)]->GetBreakAfter() ||
           m_buttons[static_cast<size_t>(after)]->GetBreakBefore();
}

void CVxlToolBar::UpdateSeparators()
{
    if (!m_hWnd || m_buttons.empty()) return;
    // Every separator goes but one that stands alone between the first
    // buttons where they ask for a break; the second pass puts the rest in.
    int count = ControlButtonCount();
    int lastButton = -1;
    for (int i = 0; i < count;) {
        if (!IsSeparatorAt(i)) {
            ++lastButton;
            ++i;
            continue;
        }
        // Take A | B | C with a break wanted in both gaps. The separator at 1 follows button 0 and
        // stays; the one at 3 follows button 1, so 3 - 1 is 2 and it goes. The second pass finds
        // the first gap filled and puts a new separator at 3.
        const bool keep = i - lastButton == 1 && i > 0 && i < count - 1 && lastButton >= 0 &&
                          WantsBreakBetween(lastButton, lastButton + 1);
        if (keep) {
            ++i;
            continue;
        }
        // After a deletion i stays, because the next item has moved into its place. A failed one
        // ends the loop, which would otherwise try the same item again and again.
        if (!DeleteButton(i)) break;
        count = ControlButtonCount();
    }
    for (int k = 0; k + 1 < GetButtonCount(); ++k) {
        if (!WantsBreakBetween(k, k + 1)) continue;
        // The position is looked up each time, since a separator put in moves the later buttons
        // along.
        const int after = CommandToIndex(static_cast<UINT>(m_buttons[static_cast<size_t>(k)]->GetId())) + 1;
        if (IsSeparatorAt(after)) continue;
        TBBUTTON separator{};
        separator.iBitmap = -1;
        separator.fsStyle = BTNS_SEP;
        InsertButton(after, &separator);
    }
}

void CVxlToolBar::CalcDefaultSize()
{
    if (!m_hWnd) {
        CVxlWindow::CalcDefaultSize();
        return;
    }
    SIZE size{0, 0};
    const int count = ControlButtonCount();
    for (int i = 0; i < count; ++i) {
        RECT item{};
        if (!GetItemRect(i, &item)) continue;
        size.cx += item.right - item.left;
        const LONG height = item.bottom - item.top;
        // Three buttons of 23 by 22 and a separator of 8 by 22 give 77 by 24: widths add up, and 2
        // is added to the height.
        if (height > size.cy) size.cy = height + 2;
    }
    m_defaultSize = size;
    m_defaultSizeStale = false;
}

LRESULT CVxlToolBar::OnToolTipText(NMTTDISPINFOW* info)
{
    IVxlToolBarButton* button = FindButton(static_cast<int>(info->hdr.idFrom));
    if (!button) return 0;
    info->lpszText = const_cast<wchar_t*>(button->GetToolTip());
    // The tool tip keeps the text and does not ask again.
    info->uFlags |= TTF_DI_SETITEM;
    return 0;
}

bool CVxlToolBar::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case kMsgToolTipText:
        result = OnToolTipText(reinterpret_cast<NMTTDISPINFOW*>(lParam));
        return true;
    case OCM_COMMAND: {
        bool handled = false;
        result = OnCommand(WM_COMMAND, wParam, lParam, handled);
        // Only a command that OnCommand leaves unhandled goes on to the base class.
        if (handled) return true;
        break;
    }
    default:
        break;
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
