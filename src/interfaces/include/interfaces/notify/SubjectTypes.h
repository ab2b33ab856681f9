#pragma once
// The type number of every kind of subject observers watch, in one table: an
// observer tells its subjects apart by this number, so each has one meaning
// in every module. The numbers are stored nowhere; they only have to differ.

#include "interfaces/DistinctValues.h"

// Logged data and its descriptors.
constexpr int kDescriptorSubjectType = 1;
constexpr int kChannelSubjectType = 5;
constexpr int kChannelBlockSubjectType = 6;
constexpr int kChannelProfileSubjectType = 7;
constexpr int kDataBlockSubjectType = 8;
constexpr int kMathBlockSubjectType = 30;
// Markers and ranges.
constexpr int kMarkerBlockSubjectType = 40;
constexpr int kMarkerGroupSubjectType = 41;
constexpr int kRangeBlockSubjectType = 45;
constexpr int kRangeGroupSubjectType = 46;
constexpr int kRangeSubjectType = 47;
// The frame, projects and sessions.
constexpr int kActionTypeId = 100;
constexpr int kProjectTypeId = 101;
constexpr int kProjectSessionTypeId = 105;
constexpr int kSessionSubjectType = 106;
constexpr int kWorkbooksSubjectType = 107;
constexpr int kWorkbookSubjectType = 108;
constexpr int kWorksheetsSubjectType = 109;
constexpr int kWorksheetTypeId = 110;
constexpr int kDockWindowSubjectType = 115;
constexpr int kFontManagerTypeId = 132;
// Graphs, bands and colours.
constexpr int kGraphControlSubjectType = 111;
constexpr int kTraceSubjectType = 113;
constexpr int kPlotControlSubjectType = 124;
constexpr int kColorBandGroupTypeId = 126;
constexpr int kColorSchemeTypeId = 129;
constexpr int kHistoControlSubjectType = 134;
constexpr int kFFTControlSubjectType = 136;
// Tracks.
constexpr int kTrackTypeId = 117;
constexpr int kTrackSectionTypeId = 118;
constexpr int kTrackSectionCatTypeId = 122;
constexpr int kSizesSchemeTypeId = 131;
constexpr int kTrackMarkerTypeId = 135;
// Reports.
constexpr int kSummaryGenSubjectType = 104;
constexpr int kReportGenSubjectType = 119;
constexpr int kContourChannelTypeId = 127;
constexpr int kNoteChannelTypeId = 128;

namespace subjecttypes {

constexpr int kNamed[] = {kDescriptorSubjectType,  kChannelSubjectType,     kChannelBlockSubjectType,
                          kChannelProfileSubjectType, kDataBlockSubjectType, kMathBlockSubjectType,
                          kMarkerBlockSubjectType, kMarkerGroupSubjectType, kRangeBlockSubjectType,
                          kRangeGroupSubjectType,  kRangeSubjectType,       kActionTypeId,
                          kProjectTypeId,          kProjectSessionTypeId,   kSessionSubjectType,
                          kWorkbooksSubjectType,   kWorkbookSubjectType,    kWorksheetsSubjectType,
                          kWorksheetTypeId,        kDockWindowSubjectType,  kFontManagerTypeId,
                          kGraphControlSubjectType, kTraceSubjectType,      kPlotControlSubjectType, kColorBandGroupTypeId,
                          kColorSchemeTypeId,      kHistoControlSubjectType, kFFTControlSubjectType, kTrackTypeId,            kTrackSectionTypeId,
                          kTrackSectionCatTypeId,  kSizesSchemeTypeId,      kTrackMarkerTypeId,
                          kSummaryGenSubjectType,  kReportGenSubjectType, kContourChannelTypeId, kNoteChannelTypeId};

static_assert(AllDistinct(kNamed), "two kinds of subject share a type number");

} // namespace subjecttypes
