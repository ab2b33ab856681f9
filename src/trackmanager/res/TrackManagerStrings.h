#pragma once
// String-table entries of the track manager library.

constexpr unsigned int IDS_TRACKMGR_NEW_TRACK = 11010;
constexpr unsigned int IDS_TRACKMGR_VP1_MARKER = 11400;
constexpr unsigned int IDS_TRACKMGR_VP1_FILTER = 11410;
constexpr unsigned int IDS_TRACKMGR_TRACK_FILTER = 11420;
constexpr unsigned int IDS_TRACKMGR_TOO_MANY_STEPS = 11430;
constexpr unsigned int IDS_TRACKMGR_WRITE_FAILED = 11431;
