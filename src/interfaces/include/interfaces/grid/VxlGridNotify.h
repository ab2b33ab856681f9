#pragma once
// The record a grid window sends its parent with each WM_NOTIFY: the
// notification header and the cell it is about (-1 for a place outside the
// cells). The grid library's window and every client read this one layout.

#include <windows.h>

struct VxlGridNotify {
    NMHDR hdr;
    int row;
    int column;
};
