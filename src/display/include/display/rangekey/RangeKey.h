#pragma once
// The range key: the strip of the session window that names the ranges on
// screen (main, reference and each overlay) with a coloured, labelled
// swatch and a text of duration, name and the data file's short comment.
// Its items are also where components get the colours of a range.
#include <windows.h>

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"
#include "ui/controls/VxlCustom.h"
#include "ui/window/Event.h"

class CDataPortRef;
class CRange;
class CRangeList;
class CRangeKey;

// Told when the colours of the key's entries change.
class IRangeKeyEvents {
public:
    virtual void OnMainColorChanged() = 0;
    virtual void OnReferenceColorChanged() = 0;
    virtual void OnOverlayColorChanged() = 0;

protected:
    ~IRangeKeyEvents() = default;
};

class CRangeKeyItem : public RECT, public IObserver {
public:
    static constexpr int kMain = 0;
    static constexpr int kReference = 1;
    static constexpr int kOverlay = 2;

    // An entry colour with the text colour that contrasts with it (white
    // without a scheme).
    class CFGBGColorSchemeEntryRef : public CColorSchemeEntryRef {
    public:
        using CColorSchemeEntryRef::CColorSchemeEntryRef;
        void Bind(const CColorScheme* scheme) override;
        void SetIndex(int index) override;
        COLORREF GetTextColor(int output) const { return m_text[output ? 1 : 0]; }

    private:
        COLORREF m_text[2] = {RGB(255, 255, 255), RGB(255, 255, 255)};
    };

    CRangeKeyItem(CRangeKey* key, CRange* range, int kind);
    virtual ~CRangeKeyItem();
    CRangeKeyItem(const CRangeKeyItem&) = delete;
    CRangeKeyItem& operator=(const CRangeKeyItem&) = delete;

    CRange* GetRange() const { return m_range; }
    void SetRange(CRange* range);
    int GetKind() const { return m_kind; }
    CRangeKey* GetKey() const { return m_key; }
    int GetIndex() const;
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }
    const tstring& GetComment() const { return m_comment; }
    COLORREF GetColor(int output) const { return m_color->GetColor(output); }
    COLORREF GetTextColor(int output) const { return m_color->GetTextColor(output); }
    int GetColorIndex() const { return m_color->GetIndex(); }
    void UpdateColors(const CColorScheme* scheme);
    // The "[duration] name, comment" text; empty without range.
    tstring GetEntryText() const;
    void DrawSwatch(HDC dc, const RECT& rect, int output);
    void DrawEntry(HDC dc, const RECT& rect, bool active);

    // IObserver: the range going away.
    void OnNotify(ISubject* subject, DWORD events) override;

    static int GetSwatchWidth() { return 11; }
    static int GetSwatchHeight() { return 11; }
    static HFONT GetSwatchFont();
    static HFONT GetTextFont();
    static HFONT GetInactiveTextFont();
    static void DeleteFonts();
    // The overlay item of no key and no range, shared by the process.
    static CRangeKeyItem* GetDefaultItem();
    static void DeleteDefaultItem();

private:
    CRangeKey* m_key;   // not owned; null for the shared default item
    CRange* m_range = nullptr;   // not owned; observed while set
    tstring m_comment;
    int m_kind;
    std::string m_label;
    CFGBGColorSchemeEntryRef* m_color;   // owned
};

class CRangeKey : public CVxlCustom, public IDataPortObserver, public IObserver {
public:
    CRangeKey();
    ~CRangeKey() override;
    CRangeKey(const CRangeKey&) = delete;
    CRangeKey& operator=(const CRangeKey&) = delete;

    // Fired on a double-click of an entry, with (key, item, 0).
    CEvent m_itemEvent;

    void BindDataPorts(IControl* source);
    void UnbindDataPorts();
    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    void SetColorSchemes(CColorScheme* component, CColorScheme* rangeKey);
    void SetListener(IRangeKeyEvents* listener) { m_listener = listener; }
    CRangeKeyItem* FindRangeKeyItem(int kind, CRange* range) const;
    CRangeKeyItem* FindItemForRange(CRange* range) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CRangeKeyItem* GetItem(int index) const;
    int IndexOf(const CRangeKeyItem* item) const;
    COLORREF GetBackgroundColor() const { return m_colors[0]->GetColor(0); }
    COLORREF GetTextColor() const { return m_colors[1]->GetColor(0); }
    COLORREF GetOutlineColor() const { return m_colors[2]->GetColor(0); }

    // Creates the window, then takes the colours of both schemes.
    HWND Create() override;
    // Draws the strip into the device context over the rectangle.
    void Paint(HDC dc, const RECT& client);

    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    void OnNotify(ISubject* subject, DWORD events) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    static CRangeList* RangeListOf(CDataPort* port);
    void ShowOverlays(CRangeList* overlays);
    void BindColorRefs();
    void UpdateItemColors();
    void InvalidateStrip();
    void OnDoubleClick(POINT point);
    auto Items() const
    {
        return m_items | std::views::transform([](const std::unique_ptr<CRangeKeyItem>& item) { return item.get(); });
    }

    CDataPortRef* m_mainRef = nullptr;        // owned
    CDataPortRef* m_referenceRef = nullptr;   // owned
    CDataPortRef* m_overlayRef = nullptr;     // owned
    std::vector<std::unique_ptr<CRangeKeyItem>> m_items;
    CColorScheme* m_componentScheme = nullptr;   // not owned; observed
    CColorScheme* m_rangeKeyScheme = nullptr;    // not owned; observed
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colors;   // background, text, outline
    IRangeKeyEvents* m_listener = nullptr;    // not owned
    bool m_active = true;
};
