/*
 * Frees the filter texts at shutdown; start-up has nothing to prepare.
 */
#include "dataselect/DataSelectLibrary.h"

namespace dataselect_detail {
void FreeFilterTexts();
} // namespace dataselect_detail

void DataSelectInitialise() {}

void DataSelectFinalise()
{
    dataselect_detail::FreeFilterTexts();
}
