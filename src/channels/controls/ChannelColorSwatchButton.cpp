/*
 * A button that shows one colour of a scheme and offers the others in a popup menu. ShowColor
 * derives the button's colour from the scheme and the selected index, so both setters call it
 * after storing their value. OnClicked builds the menu anew on each click and fires SelChangeEvent
 * only if the index changed; SetSelection alone fires nothing.
 */
#include "channels/controls/ChannelColorSwatchButton.h"

#include <vector>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace {

constexpr int kSwatchSize = 14;

// A menu picture of the colour: a filled square with a dark frame.
platform::Bitmap SwatchPicture(COLORREF color)
{
    platform::Bitmap picture;
    platform::ClientDC screen(nullptr);
    platform::DC dc;
    // Made from the screen and not from dc: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with that would lose the colour. On failure the picture is returned
    // undrawn.
    if (!picture.CreateCompatibleBitmap(screen, kSwatchSize, kSwatchSize) || !dc.CreateCompatibleDC(screen))
        return picture;
    platform::ScopedSelectObject selected(dc, picture);
    RECT all{0, 0, kSwatchSize, kSwatchSize};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // FillRect leaves out the right and bottom edges, so 1 to 13 gives a 12 by 12 fill inside one
    // pixel of black.
    RECT inside{1, 1, kSwatchSize - 1, kSwatchSize - 1};
    platform::Brush fill;
    fill.CreateSolidBrush(color);
    ::FillRect(dc, &inside, fill);
    return picture;
}

} // namespace

CChannelColorSwatchButton::CChannelColorSwatchButton()
{
    ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelColorSwatchButton::OnClicked));
}

void CChannelColorSwatchButton::SetColorScheme(CColorScheme* scheme)
{
    m_scheme = scheme;
    ShowColor();
}

void CChannelColorSwatchButton::SetSelection(int index)
{
    m_selection = index;
    ShowColor();
}

void CChannelColorSwatchButton::ShowColor()
{
    const CColorSchemeEntry* entry = m_scheme ? m_scheme->GetEntry(m_selection) : nullptr;
    m_color.Assign(entry ? entry->GetScreenColor() : RGB(0, 0, 0));
}

int CChannelColorSwatchButton::OnClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_scheme || !m_hWnd) return 0;
    HMENU menu = ::CreatePopupMenu();
    // The menu items hold only bitmap handles, so the pictures must live until the menu is
    // destroyed.
    std::vector<platform::Bitmap> pictures;
    const int count = m_scheme->GetEntryCount();
    for (int index = 0; index < count; ++index) {
        const CColorSchemeEntry* entry = m_scheme->GetEntry(index);
        if (!entry) continue;
        pictures.push_back(SwatchPicture(entry->GetScreenColor()));
        const tstring text = FormatString(L"Colour %d", index + 1);
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_STATE;
        // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen: index 2 gets id
        // 3, and chosen - 1 leads back to 2.
        item.wID = static_cast<UINT>(index + 1);
        item.dwTypeData = const_cast<wchar_t*>(text.c_str());
        item.hbmpItem = pictures.back();
        item.fState = index == m_selection ? MFS_CHECKED : 0;
        ::InsertMenuItemW(menu, static_cast<UINT>(index), TRUE, &item);
    }
    RECT place{};
    GetWindowRect(&place);
    const int chosen = static_cast<int>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, place.left, place.bottom, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen > 0 && chosen - 1 != m_selection) {
        SetSelection(chosen - 1);
        SelChangeEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    }
    return 0;
}
