#pragma once
// Resource ids of the ui test program.

#define IDS_TEST_NAME 8503
#define IDS_TEST_LONG 8504
#define IDS_TEST_MISSING 120
#define IDB_TEST_5X3 300
#define IDB_TEST_RED16 301
#define IDB_TEST_BLUE16 302
#define IDI_TEST_32 400
