/*
 * Writes a hint on moving components into the "info" pane of the host's status bar. Show picks the
 * text by mode, and Clear removes it; each call looks the pane up anew, so no pointer is kept
 * between calls.
 */
#include "display/window/MoveHint.h"

#include <string>

#include "core/AppContext.h"
#include "interfaces/host/IAppContext.h"
#include "interfaces/host/IVxlStatusBar.h"
#include "platform/controls/StatusBarCtrl.h"

namespace move_hint {
namespace {

constexpr const wchar_t* kAtRest = L"Hold Shift and drag to move the component; drag its border to resize it";
constexpr const wchar_t* kMoving = L"Drag to move the component";

// The status bar's "info" pane, with the text it shows. The pointer moves
// often: the text is written only when it changes.
class InfoPane {
public:
    InfoPane()
    {
        IAppContext* context = GetAppContext();
        m_bar = context ? context->GetStatusBar() : nullptr;
        m_pane = m_bar ? m_bar->FindPane("info") : nullptr;
    }
    std::wstring Text() const
    {
        const int part = m_pane ? m_pane->GetIndex() : -1;
        HWND window = m_bar ? m_bar->GetHwnd() : nullptr;
        // A missing context, bar, pane or window ends here as empty text.
        if (part < 0 || !window) return {};
        return platform::StatusBarCtrl(window).GetText(part);
    }
    void SetText(const wchar_t* text)
    {
        if (m_pane && Text() != text) m_pane->SetText(text);
    }

private:
    IVxlStatusBar* m_bar = nullptr;
    IVxlStatusBarPane* m_pane = nullptr;
};

} // namespace

void Show(bool moveMode)
{
    InfoPane().SetText(moveMode ? kMoving : kAtRest);
}

void Clear()
{
    InfoPane info;
    const std::wstring shown = info.Text();
    // Erases just the two hints, so a text that someone else put into the pane stays.
    if (shown == kAtRest || shown == kMoving) info.SetText(L"");
}

} // namespace move_hint
