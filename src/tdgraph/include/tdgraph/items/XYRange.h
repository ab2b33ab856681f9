#pragma once
// A range drawn as a band between the pixels of its start and end markers:
// filled, framed and labelled with its name. It follows its range's changes
// and forgets a range that goes.
#include <windows.h>

#include "core/notifier/Notifier.h"
#include "tdgraph/items/XYItem.h"

class CRange;

namespace tdgraph {
// What DrawRange draws.
constexpr int kRangeFill = 1, kRangeLabel = 2, kRangeFrame = 4;
} // namespace tdgraph

class CXYRange : public CXYItem, public IObserver {
public:
    // Colours are component colour kinds: the label's and the fill's. An
    // item made for one paint does not observe its range.
    CXYRange(CXYControl* control, int textKind, int fillKind, CRange* range, bool observe = true);
    ~CXYRange() override;
    CXYRange(const CXYRange&) = delete;
    CXYRange& operator=(const CXYRange&) = delete;

    // The containers paint ranges through DrawRange.
    void Draw(int, HDC, bool) override {}
    void OnNotify(ISubject* subject, DWORD events) override;

    CRange* GetRange() const { return m_range; }
    int GetTextColorKind() const { return m_textKind; }
    int GetFillColorKind() const { return m_fillKind; }
    void SetColorKinds(int textKind, int fillKind)
    {
        m_textKind = textKind;
        m_fillKind = fillKind;
    }
    // Client pixels of the range's ends; -1 without an axis or a range.
    int GetStartPixel() const;
    int GetEndPixel() const;
    void DrawRange(HDC dc, const RECT& rect, int flags, bool print);

private:
    CRange* m_range;   // not owned; observed
    int m_textKind;
    int m_fillKind;
    bool m_observing;
};
