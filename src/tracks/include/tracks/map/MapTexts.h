/*
 * Measures text and keeps the sizes, so that the layout can reserve room for legends, labels and
 * notes before anything is drawn. A change of text or children sets a measure flag, Update with a
 * device context refreshes the size, and a position follows from it. Keys share the map's edges
 * through their root, which totals the space per edge and takes it off the rectangle left for the
 * track. Notes and custom key items share one base for their lines, and each reacts to new text
 * through its own OnTextChanged.
 */
#pragma once
// Texts on the track map: keys (legends) stacked along the four edges,
// labels anchored to a corner and notes, boxes of text lines tied to a
// distance along the track by a leader, placed around the track so that
// they overlap neither each other nor the track, or pinned by the user.

#include <windows.h>

#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "tracks/map/RenderTree.h"
#include "ui/window/Event.h"

class CBandAxisLegend;
class CColorBandGroup;

class CTMKeysRoot : public CTMIDNodeContainer {
public:
    CTMKeysRoot() : CTMIDNodeContainer("CTMKeysRoot") {}
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void OnChildrenChanged() override;
    // Removes the space the keys take along the edges.
    void DeflateRect(RECT& rect) const;

private:
    int m_gap = 3;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

class CTMKey : public CTMIDNodeContainer {
public:
    using CTMIDNodeContainer::CTMIDNodeContainer;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    virtual void SetPosition(POINT point);
    // The color axis and custom keys both return a cached size here, which is zero until they have
    // been measured. Update has to come before the edges are stacked.
    virtual SIZE GetExtent() = 0;

    void SetTitle(const tstring& title);
    void SetEdge(int edge);
    int GetEdge() const { return m_edge; }
    std::string GetTitleUtf8() const;
    const RECT& GetRect() const { return m_rect; }
    void MarkMeasure();

protected:
    int m_titleGap = 2;
    int m_edge = 2;
    tstring m_title;
    // Separate from the m_needsMeasure flags of the derived keys: this one covers the title, those
    // cover the key as a whole.
    bool m_titleNeedsMeasure = true;
    SIZE m_titleSize = {};
    RECT m_rect = {};
};

class CTMColorAxisKey : public CTMKey {
public:
    explicit CTMColorAxisKey(std::string id);
    // Needed because m_legend is an owning raw pointer. Copying is already deleted in
    // CTMRenderTreeNode, so two keys cannot end up owning the same legend.
    ~CTMColorAxisKey() override;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;
    bool OnContextMenu(POINT client, POINT model) override;
    SIZE GetExtent() override { return m_extent; }

    void SetBandGroup(CColorBandGroup* group);
    void SetPrecision(int precision);
    void ShowAllBands();
    void HideAllBands();
    bool HitTest(POINT client);

private:
    void PlaceLegend();

    // May be null, as it is until SetBandGroup is called, so each use has to allow for a key
    // without bands.
    CColorBandGroup* m_group = nullptr;   // not owned
    CBandAxisLegend* m_legend = nullptr;  // owned
    bool m_needsMeasure = true;
    SIZE m_extent = {};
    int m_precision = 0;
};

class CTMNoteRender;

struct CTMNoteLine {
    explicit CTMNoteLine(CTMNoteRender* owner) : owner(owner) {}
    // Change the text through this method: assigning the public field directly leaves needsMeasure
    // and the owner unaware, and the old size stays in use.
    void SetText(const tstring& value);

    CTMNoteRender* owner;   // not owned
    tstring text;
    // A separate flag is needed because color 0 is a real color, black. In the same way symbol 0
    // says nothing unless hasSymbol is set.
    bool hasColor = false;
    COLORREF color = 0;
    bool hasSymbol = false;
    int symbol = 0;
    bool needsMeasure = true;
    SIZE size = {};
};

// Draws a formula symbol (11 x 11 pixels) at a point; the analysis library
// installs it, and without one lines keep the symbol's room empty.
using NoteSymbolPainter = void (*)(HDC dc, int symbol, POINT at, bool printing);
// Takes a plain function pointer, so a painter cannot carry state of its own; all it needs arrives
// as arguments. The code behind it has to stay loaded for as long as it is installed.
void SetNoteSymbolPainter(NoteSymbolPainter painter);

class CTMNoteRender : public CTMIDNode {
public:
    static constexpr int kSymbolSize = 11;

    using CTMIDNode::CTMIDNode;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    // Called as a hook with nothing to do here; CTMNote and CTMCustomKeyItem override it to react
    // in their own way.
    virtual void OnTextChanged() {}

    void SetText(const tstring& text);
    // The line stays owned by this node. Its address survives later additions, because the vector
    // holds unique_ptrs and growing it moves only those.
    CTMNoteLine* AddLine();
    auto GetLines() const
    {
        // A lazy view over m_lines, not a copy: it must not outlive the node, and adding a line
        // during iteration can invalidate the iterators.
        return m_lines | std::views::transform([](const std::unique_ptr<CTMNoteLine>& line) { return line.get(); });
    }
    bool HasLines() const { return !m_lines.empty(); }
    void Measure(SIZE& size, HDC dc);
    bool DrawBox(HDC dc, const RECT& rect, int printing);

protected:
    int m_innerMargin = 1;
    std::vector<std::unique_ptr<CTMNoteLine>> m_lines;
};

class CTMCustomKeyItem : public CTMNoteRender {
public:
    using CTMNoteRender::CTMNoteRender;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    void OnTextChanged() override;
    const RECT& GetRect() const { return m_rect; }
    void SetPlace(POINT topLeft, int rowHeight);

private:
    RECT m_rect = {};
};

class CTMCustomKey : public CTMKey {
public:
    using CTMKey::CTMKey;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    // Adding or removing an item can change the key's size, so the cached measurements are dropped
    // here.
    void OnChildrenChanged() override { MarkMeasure(); }
    void SetPosition(POINT point) override;
    SIZE GetExtent() override { return m_extent; }
    void LayoutItems(SIZE& size, const RECT& rect, bool apply);

private:
    bool m_needsMeasure = true;
    SIZE m_extent = {};
};

class CTMLabel : public CTMIDNode {
public:
    using CTMIDNode::CTMIDNode;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;

    void SetText(const tstring& text);
    const tstring& GetText() const { return m_text; }
    // Like SetOffset, only stores the value. GetPosition keeps returning the old point until the
    // label is laid out again, and the caller has to ask for that.
    void SetCorner(int corner) { m_corner = corner; }
    int GetCorner() const { return m_corner; }
    void SetOffset(POINT offset) { m_offset = offset; }
    POINT GetPosition() const { return m_position; }
    SIZE GetTextSize() const { return m_size; }

private:
    tstring m_text;
    int m_corner = 2;
    POINT m_offset = {};
    bool m_needsMeasure = true;
    SIZE m_size = {};
    POINT m_position = {};
};
