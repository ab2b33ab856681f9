#include "ui/controls/BoldLabel.h"

#include <windows.h>

#include "ui/controls/VxlStatic.h"

bool IsLabelBold(CVxlStatic* label)
{
    if (!label) return false;
    LOGFONTW shown{};
    ::GetObjectW(label->GetFontProperty().GetHandle(), sizeof(shown), &shown);
    return shown.lfWeight >= FW_BOLD;
}

void SetLabelBold(CVxlStatic* label, bool bold)
{
    if (!label || IsLabelBold(label) == bold) return;
    CFontProperty& font = label->GetFontProperty();
    if (bold) {
        LOGFONTW base{};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
        font.CreateFont(base.lfHeight, base.lfWidth, base.lfEscapement, base.lfOrientation, FW_BOLD, base.lfItalic,
                        base.lfUnderline, base.lfStrikeOut, base.lfCharSet, base.lfOutPrecision, base.lfClipPrecision,
                        base.lfQuality, base.lfPitchAndFamily, base.lfFaceName);
    } else {
        font.SetStale(true);   // the stock font again
    }
    label->OnFontChanged();
    if (label->GetHwnd()) ::InvalidateRect(label->GetHwnd(), nullptr, TRUE);
}
