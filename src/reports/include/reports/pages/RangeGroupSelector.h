#pragma once
// What a report's data page needs of the range-group selector its layout
// names "RangeGroupSelectCtrl": the selector itself lives with the editors
// of a later library, which register it with the layouts.
#include "core/tstring.h"

class CRangeBlock;

class IRangeGroupSelector {
public:
    // Without a source the selector cannot browse.
    virtual void SetSource(CRangeBlock* source) = 0;
    virtual void SetBasePath(const tstring& path) = 0;
    virtual void SetSelection(const tstring& path) = 0;
    virtual const tstring& GetSelection() const = 0;

protected:
    ~IRangeGroupSelector() = default;
};
