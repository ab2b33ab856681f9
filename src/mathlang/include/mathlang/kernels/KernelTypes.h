#pragma once
// The three value types the kernels compute with: their registered names and
// the typed item and array interfaces a kernel holds while it works.

#include <cstdint>

#include "core/tstring.h"
#include "data/IDataArray.h"
#include "data/IDataItem.h"

namespace mathkernels {

struct IntegerType {
    using Value = int32_t;
    using Item = IIntDataItem;
    using Array = IIntDataArray;
    static const char* Name() { return "Vexlo.Integer"; }
};

struct FloatType {
    using Value = float;
    using Item = IFloatDataItem;
    using Array = IFloatDataArray;
    static const char* Name() { return "Vexlo.Float"; }
};

struct StringType {
    using Value = tstring;
    using Item = IStringDataItem;
    using Array = IStringDataArray;
    static const char* Name() { return "Vexlo.String"; }
};

}  // namespace mathkernels
