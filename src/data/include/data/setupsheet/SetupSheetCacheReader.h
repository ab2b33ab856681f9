#pragma once
// Puts the values of a setup-sheet cache that apply to a log into the log's
// "SetupSheet" layer: the cache's latest date not after the log's recording
// moment gives one detail channel per value.

#include "core/tstring.h"

class CDataSource;

class CSetupSheetCacheReader {
public:
    explicit CSetupSheetCacheReader(tstring cachePath) : m_path(std::move(cachePath)) {}

    // A missing or foreign file, or a log whose moment is unreadable, adds
    // nothing and reports nothing. Units come from the source's profile.
    void ReadSetupSheetCache(CDataSource* source);

private:
    tstring m_path;
};
