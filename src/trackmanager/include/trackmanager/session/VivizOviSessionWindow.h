#pragma once
// The track manager session's view in the host's frame: an empty framework
// view that carries the session's name; the commands run in it go to the
// session.

#include "ui/controls/VxlView.h"

class CVivizOviSession;

class CVivizOviSessionWindow final : public CVxlView {
public:
    // Labelled with the session's name; keeps no state of its own in the
    // session's file.
    explicit CVivizOviSessionWindow(CVivizOviSession* session);
};
