#pragma once
// One line of text with its mnemonic: the letter after a single '&' is
// underlined, "&&" shows one '&'. DrawText's own underline spans only the
// letter's advance, which under a narrow letter with a tail ("Pro&ject")
// vanishes into the tail: this one is at least as wide as an average
// letter, centred under the letter's ink.

#include <windows.h>

#include <string>

namespace platform {

// As DrawTextW with DT_SINGLELINE and the alignment flags of format
// (DT_LEFT, DT_CENTER, DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM), in the
// context's font and text colour.
void DrawMnemonicText(HDC dc, const wchar_t* text, int length, RECT rect, UINT format);

// A name made a menu or button text that shows it as typed: each '&'
// doubled.
std::wstring LiteralMnemonicText(const std::wstring& name);

} // namespace platform
