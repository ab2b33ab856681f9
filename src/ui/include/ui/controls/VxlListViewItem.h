#pragma once
// The framework's list row: cell texts, image, check state, order key and a
// pointer its owner attaches.

#include <vector>

#include "ui/controls/IListViewDataSource.h"

class CVxlCustomListView;

class CVxlListViewItem : public IListViewItem {
public:
    CVxlListViewItem();
    CVxlListViewItem(const tstring& text, int image, void* data, bool checked);
    virtual ~CVxlListViewItem() = default;

    int GetImage() override { return m_image; }
    void SetImage(int image) override { m_image = image; }
    bool IsChecked() override { return m_checked; }
    void SetChecked(bool checked) override { m_checked = checked; }
    // An empty text for a sub-item without one.
    const tstring& GetText(int subItem) override;
    void SetText(const tstring& text, int subItem) override;
    int GetOrder() override { return m_order; }
    void SetOrder(int order) override { m_order = order; }

    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    // Appends the row to a list that keeps its own rows; its index, -1 when
    // the list refused it.
    int InsertInto(CVxlCustomListView* list);

private:
    std::vector<tstring> m_texts;
    int m_image = -1;
    void* m_data = nullptr;   // not owned
    bool m_checked = false;
    int m_order = 0;
};
