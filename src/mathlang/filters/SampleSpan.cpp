/*
 * Wraps an array's value and flag buffers as a span, and tells the array through SetModified
 * whether its samples were read or changed.
 */
#include "mathlang/filters/SampleSpan.h"

#include "data/IDataArray.h"

SampleSpan GetSampleSpan(IFloatDataArray* array)
{
    SampleSpan span;
    if (array == nullptr)
        return span;
    array->GetBuffer(&span.values, &span.flags, &span.count);
    span.period = array->GetPeriod();
    // Without both buffers the count is zero, so loops bounded by it stay off null pointers.
    if (span.values == nullptr || span.flags == nullptr)
        span.count = 0;
    return span;
}

void MarkRead(IFloatDataArray* array)
{
    if (array != nullptr)
        array->SetModified(nullptr, 0);
}

void MarkWritten(IFloatDataArray* array)
{
    if (array != nullptr)
        array->SetModified(nullptr, kArrayValuesChanged);
}
