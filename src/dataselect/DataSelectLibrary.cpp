#include "dataselect/DataSelectLibrary.h"

namespace dataselect_detail {
void FreeFilterTexts();
void FreeLogFileDragRecords();
} // namespace dataselect_detail

void DataSelectInitialise() {}

void DataSelectFinalise()
{
    dataselect_detail::FreeLogFileDragRecords();
    dataselect_detail::FreeFilterTexts();
}
