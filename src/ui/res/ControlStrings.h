// String-table ids of the controls' messages.
#pragma once

#define IDS_INVALID_CHARACTERS 50
#define IDS_INVALID_FORMAT 51
#define IDS_FLOAT_CHARACTERS 52
#define IDS_INT_CHARACTERS 53
#define IDS_FLOAT_RANGE 54
#define IDS_INT_RANGE 55
