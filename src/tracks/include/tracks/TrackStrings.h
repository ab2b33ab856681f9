/*
 * Gives compile-time names to string-table numbers, so code that loads a text and the resource
 * holding it must agree on each value; the resource compiler does not read constexpr, so a changed
 * number has to be changed there by hand too.
 */
#pragma once
// String-table entries of the tracks library.

// The venue types of the data library's string table.
constexpr unsigned int IDS_TRACK_VENUE_LOOP = 1280;
constexpr unsigned int IDS_TRACK_VENUE_CROSSOVER = 1281;
constexpr unsigned int IDS_TRACK_VENUE_OPEN = 1282;
// Unlike the three venue numbers above, these are not marked as the data library's.
constexpr unsigned int IDS_TRACK_CORNERS = 6155;
constexpr unsigned int IDS_TRACK_STRAIGHTS = 6156;
constexpr unsigned int IDS_TRACK_DEFAULT_CATEGORY = 6157;
constexpr unsigned int IDS_TRACK_MARKER_NAME = 6463;
constexpr unsigned int IDS_TRACK_SECTION_NAME = 6464;
constexpr unsigned int IDS_TRACK_TYPE_NAME = 6465;
constexpr unsigned int IDS_TRACK_CATEGORY_NAME = 6466;
constexpr unsigned int IDS_TRACK_TRUE = 6480;
constexpr unsigned int IDS_TRACK_FALSE = 6481;
// The numbers from here on have gaps, such as 11096 to 11106, so a new entry needs checking
// against the string table as well as this list.
constexpr unsigned int IDS_TRACKGEN_NO_DATA = 11090;
constexpr unsigned int IDS_TRACKGEN_NOT_SI = 11091;
constexpr unsigned int IDS_TRACKGEN_STRAIGHT_NAME = 11092;
constexpr unsigned int IDS_TRACKGEN_TURN_NAME = 11093;
constexpr unsigned int IDS_TRACKGEN_TRACK = 11094;
constexpr unsigned int IDS_TRACKGEN_SECTIONS = 11095;
constexpr unsigned int IDS_TRACKGEN_ERROR_CAPTION = 11107;
constexpr unsigned int IDS_TRACKGEN_TRACK_TITLE = 11108;
constexpr unsigned int IDS_TRACKGEN_NO_LAP = 11116;
constexpr unsigned int IDS_TRACKGEN_SECTIONS_TITLE = 11120;
constexpr unsigned int IDS_TRACKGEN_NO_LAP_SECTIONS = 11127;
constexpr unsigned int IDS_TRACKGEN_REPLACE_EDITED = 11128;
