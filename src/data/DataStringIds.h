/*
 * Names the string ids that the unsigned overload of LogDataMessage can load as message formats.
 * The numbers are the link to the string table, so a change here needs the same change there, and
 * no two strings may share one.
 */
#pragma once
// String-table ids of the data library (res/data.rc).

constexpr unsigned kIdsError = 22;
constexpr unsigned kIdsLogRateFixup = 1010;
constexpr unsigned kIdsUnknownDataType = 1011;
constexpr unsigned kIdsUnknownUnit = 1012;
constexpr unsigned kIdsRateCorrectionFixup = 1013;
constexpr unsigned kIdsSectionOutsideFile = 1014;
constexpr unsigned kIdsRecordOutsideFile = 1015;
constexpr unsigned kIdsRecordChainLoops = 1016;
constexpr unsigned kIdsTooManyRecords = 1017;
constexpr unsigned kIdsInvalidScaling = 1018;
constexpr unsigned kIdsInvalidSampleRate = 1019;
constexpr unsigned kIdsInvalidClockRate = 1020;
constexpr unsigned kIdsVenueLoop = 1280;
constexpr unsigned kIdsVenueCrossOver = 1281;
constexpr unsigned kIdsVenueOpen = 1282;
constexpr unsigned kIdsCouldNotWriteFile = 1310;
constexpr unsigned kIdsExportOntoSource = 1311;
