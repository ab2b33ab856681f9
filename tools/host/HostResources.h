#pragma once
// Resource ids of the host program.

#define IDS_MAINFRAME_TITLE 4001
#define IDI_MAINFRAME 6001
