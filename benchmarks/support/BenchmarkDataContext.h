#pragma once
// What the benchmarks over logs set up first: a data type registry in the
// application context for the run, and a channel profile with the test units
// through which logs are opened.

#include <string>

#include "LdTestUnits.h"
#include "core/AppContext.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"

// The registry the data arrays are made from, set for the object's life.
class BenchmarkTypes {
public:
    BenchmarkTypes() { GetAppContext()->SetDataTypeRegistry(&m_registry); }
    ~BenchmarkTypes() { GetAppContext()->SetDataTypeRegistry(nullptr); }
    BenchmarkTypes(const BenchmarkTypes&) = delete;
    BenchmarkTypes& operator=(const BenchmarkTypes&) = delete;

private:
    CDataTypeRegistry m_registry;
};

// The log opened into the source through the profile; false when it cannot
// be.
inline bool OpenBenchmarkLog(CDataSource& source, CChannelProfile& profile, const std::wstring& path)
{
    source.SetProfile(&profile);
    return source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr);
}

// The registry and a profile with the test units, for the object's life.
struct BenchmarkDataContext {
    BenchmarkDataContext() { profile.SetQuantityMgr(LdTestUnits().Release()); }

    BenchmarkTypes types;
    CChannelProfile profile;
};
