#pragma once
// The rows of the framework's list view: a row, and the source the list asks
// for rows one at a time.

#include "core/tstring.h"

class IListViewItem {
public:
    virtual int GetImage() = 0;
    virtual void SetImage(int image) = 0;
    virtual bool IsChecked() = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual const tstring& GetText(int subItem) = 0;
    virtual void SetText(const tstring& text, int subItem) = 0;
    virtual int GetOrder() = 0;
    virtual void SetOrder(int order) = 0;

protected:
    ~IListViewItem() = default;
};

class IListViewDataSource {
public:
    // None when there is no such row.
    virtual IListViewItem* GetItem(int index) = 0;
    virtual int GetCount() = 0;
    // A list view that was handed a source deletes it through this.
    virtual ~IListViewDataSource() = default;
};
