/*
 * Names the numeric ids under which the code finds its texts, icon and bitmaps in the library's
 * resources. The session, for one, hands them to LoadResourceString and FormatResourceString, to
 * its icon's Load and to the actions it adds. A number has to agree with the entry in the resource
 * script: changed here alone, it finds another entry or none.
 */
#pragma once
// String-table entries of the track manager library.

constexpr unsigned int IDS_TRACKMGR_NEW_TRACK = 11010;
constexpr unsigned int IDS_TRACKMGR_VP1_MARKER = 11400;
constexpr unsigned int IDS_TRACKMGR_VP1_FILTER = 11410;
constexpr unsigned int IDS_TRACKMGR_TRACK_FILTER = 11420;
constexpr unsigned int IDS_TRACKMGR_TOO_MANY_STEPS = 11430;
constexpr unsigned int IDS_TRACKMGR_WRITE_FAILED = 11431;

// The section editor and its dialogs.
constexpr unsigned int IDS_SECTCTRL_LABEL = 11180;
// Shares its number with CTrackSectionControl::kCmdRename, so renumbering one of the two parts the
// string from the command.
constexpr unsigned int IDS_SECTCTRL_RENAME = 11181;
constexpr unsigned int IDS_SECTCTRL_DELETE_CAT_TEXT = 11182;
constexpr unsigned int IDS_SECTCTRL_DELETE_CAT_CAPTION = 11183;
constexpr unsigned int IDS_SECTCTRL_DELETE_SECT_TEXT = 11184;
constexpr unsigned int IDS_SECTCTRL_DELETE_SECT_CAPTION = 11185;
constexpr unsigned int IDS_SECTCTRL_DELETE_TYPE_TEXT = 11187;
constexpr unsigned int IDS_SECTCTRL_DELETE_TYPE_CAPTION = 11188;
constexpr unsigned int IDS_SECTCTRL_LENGTH_FORMAT = 11196;
constexpr unsigned int IDS_SECTCTRL_TYPE_COLUMN = 11195;
constexpr unsigned int IDS_SECTCTRL_ROOT = 11200;
constexpr unsigned int IDS_NEWCAT_TITLE = 11240;
constexpr unsigned int IDS_NEWCAT_EMPTY = 11247;
constexpr unsigned int IDS_NEWCAT_EXISTS = 11248;
constexpr unsigned int IDS_NEWCAT_SAME_NAMES = 11249;
constexpr unsigned int IDS_NEWCAT_ORDER = 11250;
constexpr unsigned int IDS_NEWCAT_TOO_SHORT = 11251;
constexpr unsigned int IDS_NEWCAT_COLON = 11252;
constexpr unsigned int IDS_SECTION_EMPTY = 11294;
constexpr unsigned int IDS_SECTION_EXISTS = 11295;
constexpr unsigned int IDS_SECTION_COLON = 11297;
constexpr unsigned int IDS_NEWTYPE_TITLE = 11320;
constexpr unsigned int IDS_NEWTYPE_EMPTY = 11323;
constexpr unsigned int IDS_NEWTYPE_EXISTS = 11324;
constexpr unsigned int IDS_NEWTYPE_COLON = 11325;

// The track editor.
constexpr unsigned int IDS_TRACKEDIT_GENERATE_TRACK = 11160;   // 11102 is the tracks library's
constexpr unsigned int IDS_TRACKEDIT_GENERATE_SECTIONS = 11161;
constexpr unsigned int IDS_TRACKEDIT_DEGREES = 11143;
constexpr unsigned int IDS_TRACKEDIT_LENGTH_FORMAT = 11148;
constexpr unsigned int IDS_TRACKEDIT_TITLE = 11150;
constexpr unsigned int IDS_TRACKEDIT_TITLE_OF = 11151;
constexpr unsigned int IDS_TRACKEDIT_OPTIONS_TITLE = 11152;
constexpr unsigned int IDS_TRACKEDIT_OPTIONS_BUTTON = 11153;

// The track manager session.
constexpr unsigned int IDS_TRACKMGR_FILE_MENU = 60;
constexpr unsigned int IDS_TRACKMGR_OPEN_TITLE = 11002;
constexpr unsigned int IDS_TRACKMGR_RELOAD_CAPTION = 11015;
// Formatted with the working copy's name as its one argument, as is the overwrite question below;
// the two captions are loaded without arguments.
constexpr unsigned int IDS_TRACKMGR_RELOAD_QUESTION = 11016;
constexpr unsigned int IDS_TRACKMGR_OVERWRITE_CAPTION = 11017;
constexpr unsigned int IDS_TRACKMGR_OVERWRITE_QUESTION = 11018;
// Windows looks resources up by type as well as number, so the icon id needs to differ only from
// other icons, such as the plug-in's 6011, and the bitmap ids only from other bitmaps.
constexpr int IDI_TRACKMGR_SESSION = 6012;
constexpr int IDB_TRACKMGR_OPEN_TRACK = 6341;
constexpr int IDB_TRACKMGR_SAVE_TRACK = 6402;
