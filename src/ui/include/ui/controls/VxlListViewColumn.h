#pragma once
// One column of a list view: title, width rule, header format, order key,
// visibility. Each change that shows tells the owning set to update.

#include <windows.h>
#include <commctrl.h>

#include "core/tstring.h"

class CVxlListViewColumns;

class CVxlListViewColumn {
public:
    // Size modes.
    static constexpr int kFixed = 0;          // the width, plus a share of spare width
    static constexpr int kFitHeader = 1;      // the header text
    static constexpr int kFitContents = 2;    // the widest cell

    // Format bits: the header text alignment (the HDF_ justify values) and
    // the sort arrows.
    static constexpr int kAlignMask = HDF_JUSTIFYMASK;
    static constexpr int kSortDown = HDF_SORTDOWN;
    static constexpr int kSortUp = HDF_SORTUP;

    CVxlListViewColumn(const tstring& title, int sizeMode, int width);
    CVxlListViewColumn(const wchar_t* title, int sizeMode, int width);
    virtual ~CVxlListViewColumn() = default;
    CVxlListViewColumn(const CVxlListViewColumn&) = delete;
    CVxlListViewColumn& operator=(const CVxlListViewColumn&) = delete;

    // Fills format and text of a column record; subclasses show other text.
    virtual void GetColumnInfo(LVCOLUMNW* column);

    const tstring& GetTitle() const { return m_title; }
    void SetTitle(const tstring& title);
    int GetSizeMode() const { return m_sizeMode; }
    void SetSizeMode(int mode);
    int GetWidth() const { return m_width; }
    void SetWidth(int width);
    int GetStretch() const { return m_stretch; }
    void SetStretch(int stretch);
    int GetOrder() const { return m_order; }
    void SetOrder(int order);
    int GetFormat() const { return m_format; }
    void SetFormat(int format);
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);

    bool IsResizable() const { return m_resizable; }
    void SetResizable(bool resizable) { m_resizable = resizable; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    // The column's index among the header items, -1 while hidden.
    int GetHeaderIndex() const { return m_headerIndex; }
    void SetHeaderIndex(int index) { m_headerIndex = index; }
    CVxlListViewColumns* GetOwner() const { return m_owner; }
    void SetOwner(CVxlListViewColumns* owner) { m_owner = owner; }

private:
    void Changed();

    CVxlListViewColumns* m_owner = nullptr;   // not owned
    tstring m_title;
    int m_sizeMode;
    int m_width;
    int m_format = 0;
    int m_stretch = 0;
    int m_order = -1;
    bool m_visible = true;
    int m_headerIndex = -1;
    bool m_resizable = true;
    void* m_userData = nullptr;   // not owned
};
