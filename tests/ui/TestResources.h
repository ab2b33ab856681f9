#pragma once
// Resource ids of the ui test program.

#define IDS_TEST_NAME 8503
#define IDS_TEST_LONG 8504
#define IDS_TEST_MISSING 120
#define IDB_TEST_5X3 300
// Two 16 x 16 images on cyan: a red square, then a blue one.
#define IDB_TEST_SQUARES 301
#define IDB_TEST_RED16 302
#define IDB_TEST_BLUE16 303
#define IDI_TEST_32 400
