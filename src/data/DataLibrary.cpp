/*
 * Starts and ends the data library: units are initialised on the way in and finalised last on the
 * way out, after the six Free functions have released what the library holds.
 */
#include "data/DataLibrary.h"

#include "data/units/UnitsFileRegistry.h"

namespace data_detail {
void FreeDataBlockImpExpRegistry();
void FreeDescriptorImpExpRegistry();
void FreeDeviceBitChannelTable();
void FreeLogChannelMap();
void FreeLoggedStatistics();
void FreeDecoders();
} // namespace data_detail

void DataInitialise()
{
    InitialiseUnits();
}

void DataFinalise()
{
    data_detail::FreeLoggedStatistics();
    data_detail::FreeDecoders();
    data_detail::FreeLogChannelMap();
    data_detail::FreeDeviceBitChannelTable();
    data_detail::FreeDescriptorImpExpRegistry();
    data_detail::FreeDataBlockImpExpRegistry();
    FinaliseUnits();
}
