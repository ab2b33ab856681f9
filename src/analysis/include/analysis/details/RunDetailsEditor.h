#pragma once
// The drag profile's first details page: the run's name and lane, its
// dial-in and reaction times, the five split times in seconds and
// thousandths, and the two trap speeds. Times are checked, and the splits
// must not decrease, before the editor may close.

#include "analysis/details/DetailPages.h"

class CDelvarDragProfile;
class CVxlRadioButton;

class CRunDetailsEditor : public CDetailsPage {
public:
    explicit CRunDetailsEditor(CDelvarDragProfile* profile);

    bool ValidateChanges() override;

protected:
    void SetUp() override;
    void AfterSave() override;

private:
    int OnTimeChar(INT_PTR edit, INT_PTR character, INT_PTR);
    int OnReactionChar(INT_PTR edit, INT_PTR character, INT_PTR);
    int OnTimeKillFocus(INT_PTR edit, INT_PTR, INT_PTR);
    void Refuse(CVxlEdit* field, const tstring& message, const wchar_t* caption);

    CDelvarDragProfile* m_profile;   // not owned; kept for the kind's own use
};
