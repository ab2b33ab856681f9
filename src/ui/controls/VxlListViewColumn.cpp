/*
 * Holds the title, width and display settings of one list column and reports changes to the
 * collection that owns it. The setters store the new value before they call Changed, because the
 * owner's Update refreshes the control at once. A column without an owner just keeps its values.
 */
#include "ui/controls/VxlListViewColumn.h"

#include "ui/controls/VxlListViewColumns.h"

CVxlListViewColumn::CVxlListViewColumn(const tstring& title, int sizeMode, int width)
    : m_title(title), m_sizeMode(sizeMode), m_width(width)
{
}

CVxlListViewColumn::CVxlListViewColumn(const wchar_t* title, int sizeMode, int width)
    : CVxlListViewColumn(tstring(title ? title : L""), sizeMode, width)
{
}

void CVxlListViewColumn::GetColumnInfo(LVCOLUMNW* column)
{
    column->fmt = LVCFMT_LEFT;
    // Points into m_title, so it holds only until the title changes or the column is deleted.
    column->pszText = const_cast<wchar_t*>(m_title.c_str());
}

void CVxlListViewColumn::Changed()
{
    if (m_owner) m_owner->Update();
}

void CVxlListViewColumn::SetTitle(const tstring& title)
{
    m_title = title;
    Changed();
}

void CVxlListViewColumn::SetSizeMode(int mode)
{
    m_sizeMode = mode;
    Changed();
}

void CVxlListViewColumn::SetWidth(int width)
{
    m_width = width;
    Changed();
}

void CVxlListViewColumn::SetStretch(int stretch)
{
    m_stretch = stretch;
    Changed();
}

void CVxlListViewColumn::SetOrder(int order)
{
    m_order = order;
    Changed();
}

void CVxlListViewColumn::SetFormat(int format)
{
    m_format = format;
    Changed();
}

void CVxlListViewColumn::SetVisible(bool visible)
{
    // An unchanged value is dropped here, which spares the owner a full Update.
    if (visible == m_visible) return;
    m_visible = visible;
    Changed();
}
