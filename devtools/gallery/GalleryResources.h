#pragma once
// The gallery's own bitmaps (16 x 16, magenta where transparent), for the
// image button and the tool bar.

#define IDB_GALLERY_DISC 9101
#define IDB_GALLERY_SQUARE 9102
#define IDB_GALLERY_ARROW 9103
