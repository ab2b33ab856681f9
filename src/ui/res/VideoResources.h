// Resource ids of the video window's play control.
#pragma once

#define IDB_VIDEO_PLAY 6460
#define IDB_VIDEO_STOP 6461
// The play/pause button's command id, also the id of its tool-tip text.
#define IDS_VIDEO_PLAY_PAUSE 83
