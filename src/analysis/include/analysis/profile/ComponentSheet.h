#pragma once
// What the profile's add-component commands need of a session's worksheet:
// the display worksheet that holds its components. A worksheet of the
// session that has components implements it beside CWorkbookSheet.

class CWorksheet;

class IComponentSheet {
public:
    virtual CWorksheet* GetComponentWorksheet() = 0;

protected:
    ~IComponentSheet() = default;
};
