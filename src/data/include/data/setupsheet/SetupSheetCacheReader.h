#pragma once
// Puts the values of a setup-sheet cache that apply to a log into the log's
// "SetupSheet" layer: the cache's latest date not after the log's recording
// moment gives one detail channel per value.

#include <string>

#include "core/tstring.h"

class CDataSource;
class CChannelDescriptor;
class CDataLayer;
class IQuantityMgr;

class CSetupSheetCacheReader {
public:
    explicit CSetupSheetCacheReader(tstring cachePath) : m_path(std::move(cachePath)) {}

    // A missing or foreign file, or a log whose moment is unreadable, adds
    // nothing and reports nothing. Units come from the source's profile.
    void ReadSetupSheetCache(CDataSource* source);

private:
    void ApplyCachedNumericValue(const std::string& name, double value, const std::string& unit, int places);
    void ApplyCachedStringValue(const std::string& name, const std::string& text);
    // The layer's descriptor of the name; a new one is added to the layer.
    CChannelDescriptor* FindOrAddDescriptor(const std::string& name, bool numeric);

    tstring m_path;
    CDataSource* m_source = nullptr;
    CDataLayer* m_layer = nullptr;
    IQuantityMgr* m_quantities = nullptr;
};
