/*
 * Draws a line of text with the underline of its mnemonic drawn by hand. DrawText places the text
 * with its own underline suppressed; the code then works out where the letter landed and fills a
 * one-pixel bar beneath it. LiteralMnemonicText prepares names whose ampersands are to be shown as
 * such.
 */
#include "platform/gdi/MnemonicText.h"

#include <algorithm>
#include <string>

#include "platform/gdi/Brush.h"

namespace platform {

namespace {

// The text as shown, and the place of its mnemonic in it (npos for none).
std::wstring Shown(const wchar_t* text, int length, size_t& mnemonic)
{
    std::wstring shown;
    mnemonic = std::wstring::npos;
    for (int i = 0; i < length; ++i) {
        if (text[i] != L'&' || i + 1 >= length) {
            shown += text[i];
            continue;
        }
        ++i;
        // Only the first single ampersand counts. "Save &As && Exit" becomes "Save As & Exit" with
        // the mnemonic at 5.
        if (text[i] != L'&' && mnemonic == std::wstring::npos) mnemonic = shown.size();
        shown += text[i];
    }
    return shown;
}

SIZE Extent(HDC dc, const std::wstring& text, size_t count)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(count), &size);
    return size;
}

} // namespace

void DrawMnemonicText(HDC dc, const wchar_t* text, int length, RECT rect, UINT format)
{
    if (!text) return;
    if (length < 0) length = static_cast<int>(std::char_traits<wchar_t>::length(text));
    const UINT placing = format & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
    ::DrawTextW(dc, text, length, &rect, placing | DT_SINGLELINE | DT_HIDEPREFIX);

    size_t mnemonic = std::wstring::npos;
    const std::wstring shown = Shown(text, length, mnemonic);
    if (mnemonic == std::wstring::npos) return;
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Where DrawText put the line.
    const SIZE line = Extent(dc, shown, shown.size());
    LONG left = rect.left;
    if (format & DT_CENTER) left = rect.left + (rect.right - rect.left - line.cx) / 2;
    else if (format & DT_RIGHT) left = rect.right - line.cx;
    LONG top = rect.top;
    // The two heights are halved separately, which matters for odd values: 20 and 15 give 10 - 7 =
    // 3, where halving the difference would give 2.
    if (format & DT_VCENTER) top = rect.top + (rect.bottom - rect.top) / 2 - line.cy / 2;
    else if (format & DT_BOTTOM) top = rect.bottom - line.cy;

    const LONG letter = left + Extent(dc, shown, mnemonic).cx;
    const LONG advance = Extent(dc, shown.substr(mnemonic), 1).cx;
    LONG from = letter, to = letter + advance;
    ABC abc{};
    // The ink of a slanted letter may reach beyond its advance, so the bar covers both. Fonts
    // without ABC widths fail here and keep the advance alone.
    if (::GetCharABCWidthsW(dc, shown[mnemonic], shown[mnemonic], &abc)) {
        from = std::min(from, letter + abc.abcA);
        to = std::max(to, letter + abc.abcA + static_cast<LONG>(abc.abcB));
    }
    const LONG width = std::max<LONG>(to - from, metrics.tmAveCharWidth);
    // Widens a narrow letter's bar evenly: from 10 to 13 with width 6 becomes 8 to 14.
    from = (from + to - width) / 2;
    const LONG y = top + metrics.tmAscent + 1;
    const Brush ink = Brush::Solid(::GetTextColor(dc));
    const RECT underline{from, y, from + width, y + 1};
    ::FillRect(dc, &underline, ink);
}

std::wstring LiteralMnemonicText(const std::wstring& name)
{
    std::wstring text;
    text.reserve(name.size());
    for (wchar_t c : name) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}

} // namespace platform
