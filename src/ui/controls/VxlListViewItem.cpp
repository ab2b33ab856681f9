/*
 * Holds the texts, image and data pointer of one row and can append itself to a list view. Text 0
 * belongs to the item, the later ones to its sub-items.
 */
#include "ui/controls/VxlListViewItem.h"

#include "core/CachedTexts.h"
#include "ui/controls/VxlCustomListView.h"

CVxlListViewItem::CVxlListViewItem()
{
    m_texts.reserve(8);
}

CVxlListViewItem::CVxlListViewItem(const tstring& text, int image, void* data, bool checked)
    : m_image(image), m_data(data), m_checked(checked)
{
    m_texts.reserve(8);
    m_texts.push_back(text);
}

const tstring& CVxlListViewItem::GetText(int subItem)
{
    if (subItem < 0 || subItem >= static_cast<int>(m_texts.size())) return EmptyText();
    return m_texts[static_cast<size_t>(subItem)];
}

void CVxlListViewItem::SetText(const tstring& text, int subItem)
{
    if (subItem < 0) return;
    // Gaps are filled with empty texts: with one text stored, setting sub-item 3 grows the vector
    // to 4.
    if (subItem >= static_cast<int>(m_texts.size())) m_texts.resize(static_cast<size_t>(subItem) + 1);
    m_texts[static_cast<size_t>(subItem)] = text;
}

int CVxlListViewItem::InsertInto(CVxlCustomListView* list)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // The highest index puts the row last; the call returns its real index, which the sub-item
    // texts below need.
    item.iItem = 0x7FFFFFFF;
    item.pszText = const_cast<wchar_t*>(GetText(0).c_str());
    item.iImage = m_image;
    item.lParam = reinterpret_cast<LPARAM>(m_data);
    const int index = list->InsertItem(&item);
    if (index < 0) return index;
    for (size_t subItem = 1; subItem < m_texts.size(); ++subItem)
        list->SetItemText(index, static_cast<int>(subItem), m_texts[subItem].c_str());
    return index;
}
