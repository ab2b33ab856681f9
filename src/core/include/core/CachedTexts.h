#pragma once
// Texts that many parts show, filled on first use and kept until the process
// ends. They are for the UI thread only.

#include "core/tstring.h"

// An empty text, for the lookups that answer a reference and found nothing.
const tstring& EmptyText();

// "Vexlo.Control.<process id>", the name of the display components' private
// clipboard format.
const tstring& ControlClipboardFormatName();

// The analysis session's logged-data folder: empty until the session fills it
// from its preference; replaced when the user picks another folder.
tstring& LoggedDataFolderText();

// The channel-select dialog's last selection, kept between its openings.
tstring& LastChannelSelectionText();

// The scale-mode texts "Channel/Auto", "Manual" and "Auto" (modes 0 to 2);
// empty for any other mode.
const tstring& ScaleModeText(int mode);

// "N/A", shown by a gauge without a value.
const tstring& NotAvailableText();

// Display components whose type display name and default name format are
// kept here.
enum EComponentKind {
    ComponentBarGauge,
    ComponentDialGauge,
    ComponentWheelGauge,
    ComponentStatusLightGauge,
    ComponentNumericListGauge,
    ComponentNumericGauge,
    ComponentTimeDistanceGraph,
    ComponentOutingGraph,
    ComponentScatterPlot,
    ComponentHistogram,
    ComponentFFT,
    ComponentMixtureMap,
    ComponentSuspensionHistogram,
    ComponentVideo,
    ComponentTrackPositionGraph,
    ComponentRainbowTrackMap,
    ComponentTrackReport,
    ComponentPlayback,
    ComponentChannelsWindow,
    ComponentTrackPositionWindow,
    ComponentGraphCursor,
    ComponentKindCount
};

// The component type's display name ("Bar"); empty where the type has none.
const tstring& ComponentDisplayName(EComponentKind kind);
// The default name format with the component's number as placeholder
// ("Bar [%d]").
const tstring& ComponentNameFormat(EComponentKind kind);
