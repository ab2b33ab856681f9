#pragma once
// What Vexlo.Delvarer.dll holds between VxlInitialisePlugin and
// VxlFinalisePlugin: the libraries it links, the host's application context,
// and the services it parks in that context. The members start in
// declaration order and stop in the reverse one. The context is taken just
// above the core library, so every library above it starts with the host's
// services (its font manager, its preferences) and stops while they are
// still reachable: the named fonts are removed from the host's font manager
// and the font settings saved before the context is let go.

#include "analysis/AnalysisLibrary.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "core/PluginEntryPoints.h"
#include "data/DataLibrary.h"
#include "dataselect/DataSelectLibrary.h"
#include "display/DisplayLibrary.h"
#include "gauges/GaugesLibrary.h"
#include "histogram/HistogramLibrary.h"
#include "mathlang/eval/MathEngine.h"
#include "platform/PlatformLibrary.h"
#include "scatter/ScatterLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "tracks/TracksLibrary.h"
#include "ui/UiLibrary.h"

class CDataTypeRegistry;
struct IAppContext;

// The data-type registry, owned here and parked in the context.
class CDataTypeRegistryScope {
public:
    CDataTypeRegistryScope();
    ~CDataTypeRegistryScope();
    CDataTypeRegistryScope(const CDataTypeRegistryScope&) = delete;
    CDataTypeRegistryScope& operator=(const CDataTypeRegistryScope&) = delete;

private:
    CDataTypeRegistry* m_registry;   // owned
};

// Dialog placements under the registry path of the "Layout" preference;
// worksheets made by the display library.
class CAnalysisServicesScope {
public:
    CAnalysisServicesScope();
    ~CAnalysisServicesScope();
    CAnalysisServicesScope(const CAnalysisServicesScope&) = delete;
    CAnalysisServicesScope& operator=(const CAnalysisServicesScope&) = delete;
};

using MathsLibraryScope = platform::LibraryScope<InitialiseMaths, FinaliseMaths>;
using ScatterLibraryScope = platform::LibraryScope<ScatterInitialise, ScatterFinalise>;
using AnalysisLibraryScope = platform::LibraryScope<AnalysisInitialise, AnalysisFinalise>;

class CDelvarerLibraries {
public:
    explicit CDelvarerLibraries(IAppContext* context) : m_context(context) {}
    CDelvarerLibraries(const CDelvarerLibraries&) = delete;
    CDelvarerLibraries& operator=(const CDelvarerLibraries&) = delete;
    bool HoldsHostContext() const { return m_context.IsHostContext(); }

private:
    platform::PlatformLibraryScope m_platform;
    CoreLibraryScope m_core;
    CHostContextScope m_context;
    UiLibraryScope m_ui;
    DataLibraryScope m_data;
    CDataTypeRegistryScope m_dataTypes;
    MathsLibraryScope m_maths;
    DisplayLibraryScope m_display;
    ChannelsLibraryScope m_channels;
    TdGraphLibraryScope m_tdgraph;
    ScatterLibraryScope m_scatter;
    TracksLibraryScope m_tracks;
    GaugesLibraryScope m_gauges;
    HistogramLibraryScope m_histogram;
    AnalysisLibraryScope m_analysis;
    DataSelectLibraryScope m_dataSelect;
    CAnalysisServicesScope m_services;
};
