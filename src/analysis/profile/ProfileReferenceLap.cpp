// The track profile's reference-lap export of the first Main range.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/reflap/RefLapExportDialog.h"

int CDelvarTrackProfile::OnCreateReferenceLap(CVxlAction*)
{
    CRange* range = GetFirstRange();
    if (!range) return 0;
    {
        CRefLapExportDialog dialog(range);
        const HWND owner = GetSessionWindowHandle();
        if (dialog.CheckLapDistance(owner)) dialog.DoModal(owner);
    }
    FocusSessionWindow();
    return 0;
}
