/*
 * Compile-time numbers only, without state; each must equal the id its text has in the resource
 * script, or the panel loads another string or none.
 */
#pragma once
// String ids of the data-select range panel (res/dspanel.rc).

constexpr unsigned kStrTimesColumn = 11501;
constexpr unsigned kStrDeltaColumn = 11502;
constexpr unsigned kStrTimeOffsetColumn = 11503;
constexpr unsigned kStrDistanceOffsetColumn = 11504;
constexpr unsigned kStrEnableAll = 11510;
constexpr unsigned kStrEnableNone = 11511;
constexpr unsigned kStrEnableSelected = 11512;
constexpr unsigned kStrEnableFastest = 11513;
constexpr unsigned kStrWithinPercent = 11514;
// The gap before this id is not all free: DataSelectCommands.h takes label ids between 11521 and
// 11535.
constexpr unsigned kStrCursorTime = 11730;
constexpr unsigned kStrCursorTimeDelta = 11731;
constexpr unsigned kStrCursorTimeDistance = 11732;
constexpr unsigned kStrCursorTimeDistanceDelta = 11733;
