#pragma once
// String-table entries of the reports (res/reports.rc).

namespace reports {
constexpr unsigned kIdsEllipsis = 13;
constexpr unsigned kIdsIntersectName = 11330;   // "%s (%s)"
constexpr unsigned kIdsIntersectStart = 11331;
constexpr unsigned kIdsIntersectEnd = 11332;
constexpr unsigned kIdsNoChannels = 11350;
constexpr unsigned kIdsNoChannelFound = 11352;
constexpr unsigned kIdsNoCalculationTicked = 11354;
constexpr unsigned kIdsNoTickedChannelFound = 11355;
constexpr unsigned kIdsChannelGroupNotFound = 11353;
constexpr unsigned kIdsGroupNotFound = 11360;
constexpr unsigned kIdsTotals = 11361;
constexpr unsigned kIdsDelta = 11502;   // "Δ", from the data-select panel's table
} // namespace reports
