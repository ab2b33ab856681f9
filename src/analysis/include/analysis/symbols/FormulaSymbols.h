#pragma once
// The seventeen small marks (11 x 11) that graph keys, the cursor values and
// track maps draw beside values, in the colours of the session that set its
// colours last. Index 0 is a placeholder and never drawn.

#include <windows.h>
#include <commctrl.h>

#include "analysis/symbols/ColorLookup.h"
#include "core/notifier/Notifier.h"

class CFormulaSymbols : public IObserver {
public:
    static constexpr int kCount = 17;
    static constexpr int kSize = 11;

    CFormulaSymbols() = default;
    CFormulaSymbols(const CFormulaSymbols&) = delete;
    CFormulaSymbols& operator=(const CFormulaSymbols&) = delete;

    // Observes the new lookups (none may be given) and drops the images.
    void SetColorSchemes(CColorLookup* component, CColorLookup* channel, CColorLookup* rangeKey);
    // Forgets those of the given lookups that are held (a session going).
    void ForgetColorSchemes(CColorLookup* component, CColorLookup* channel, CColorLookup* rangeKey);
    void Draw(int index, HDC dc, int x, int y);
    // The symbol in print colours, copied opaque.
    void DrawTransparent(int index, HDC dc, int x, int y);
    // Kind 1: channel entry 4; kind 2: channel entry 0; others white.
    COLORREF GetSymbolColor(int kind, bool print);
    // A new bitmap of the symbol; null for an index outside 0..16.
    HBITMAP CreateSymbolBitmap(int index, bool print);
    bool HasImages() const { return m_images != nullptr; }

    void OnNotify(ISubject* subject, DWORD events) override;

    // Frees the images and lets go of the lookups (the library's end).
    void Reset();

private:
    void DropImages();
    COLORREF ColorOf(int source, int entry, const char* name, bool print);

    HIMAGELIST m_images = nullptr;          // owned
    CColorLookup* m_component = nullptr;    // not owned
    CColorLookup* m_channel = nullptr;      // not owned
    CColorLookup* m_rangeKey = nullptr;     // not owned
};

// The one instance of the process.
CFormulaSymbols* GetFormulaSymbols();
