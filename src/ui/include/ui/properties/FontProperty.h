#pragma once
// A window font: a stock font by its GetStockObject index, or a font of the
// property's own once one was created.

#include <windows.h>

#include "ui/properties/Property.h"
#include "platform/gdi/Font.h"

template <class H>
class CStockObjPropertyT : public CPropertyT<int> {
public:
    explicit CStockObjPropertyT(int stockIndex) : CPropertyT<int>(stockIndex) {}
    using CPropertyT<int>::operator=;

    bool SetValue(const int& index) override
    {
        if (!CPropertyT<int>::SetValue(index)) return false;
        m_stale = true;
        return true;
    }

    virtual H GetHandle()
    {
        if (m_stale) {
            m_handle = static_cast<H>(GetStockObject(m_value));
            m_stale = m_handle == nullptr;
        }
        return m_handle;
    }

    // True makes the next GetHandle fetch the stock object again.
    virtual void SetStale(bool stale) { m_stale = stale; }

protected:
    H m_handle = nullptr;   // not owned: a stock object, or the own font of a derived class
    bool m_stale = true;
};

class CFontProperty : public CStockObjPropertyT<HFONT> {
public:
    explicit CFontProperty(int stockIndex) : CStockObjPropertyT<HFONT>(stockIndex) {}
    ~CFontProperty() override;
    CFontProperty(const CFontProperty&) = delete;
    CFontProperty& operator=(const CFontProperty&) = delete;
    using CStockObjPropertyT<HFONT>::operator=;

    // Size in tenths of a point, at the screen's vertical resolution.
    bool CreatePointFont(int pointSize, const wchar_t* faceName);
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const wchar_t* faceName);

    HFONT GetOwnFont() const { return m_ownFont.Handle(); }

private:
    void TakeOwnFont(HFONT font);

    platform::Font m_ownFont;
};
