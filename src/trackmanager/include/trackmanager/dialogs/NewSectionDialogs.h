#pragma once
// The section editor's two small dialogs: a new section category with its
// first two sections covering the lap, and a new section type. Their checks
// run before OK is accepted; the offending box is selected and focused.

#include "core/tstring.h"
#include "trackmanager/dialogs/DistanceUnit.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CTrack;
class CTrackSectionCat;
class CVxlEdit;
class CVxlFloatSpinEdit;
class CVxlStatic;

class CNewSectionCatDlg : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CNewSectionCatDlg(CTrack* track, IUnit* unit, int decimalPlaces);

    void SetCategoryName(const tstring& name) { m_categoryName = name; }
    // Start distances in metres.
    void SetFirstSection(const tstring& name, float start);
    void SetSecondSection(const tstring& name, float start);
    // The new category, already added to the track; none before OK.
    CTrackSectionCat* GetCategory() const { return m_category; }

    CVxlEdit* GetCategoryEdit() const { return m_catName; }
    CVxlEdit* GetSectionEdit(int section) const { return section == 0 ? m_sect1Name : m_sect2Name; }
    CVxlFloatSpinEdit* GetDistanceEdit(int section) const { return section == 0 ? m_sect1Dist : m_sect2Dist; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

private:
    // The box's distance in metres, limited to the lap.
    float MetresOf(CVxlFloatSpinEdit* edit) const;
    bool Refuse(unsigned int message, CVxlEdit* edit, const tstring& text = tstring());
    int OnDistanceLeft(INT_PTR sender, INT_PTR, INT_PTR);

    CTrack* m_track;   // not owned
    CDistanceUnit m_unit;
    int m_places;
    tstring m_categoryName;
    tstring m_names[2];
    float m_starts[2] = {};
    CTrackSectionCat* m_category = nullptr;   // the track's
    CVxlEdit* m_catName = nullptr;            // the layout's controls
    CVxlEdit* m_sect1Name = nullptr;
    CVxlEdit* m_sect2Name = nullptr;
    CVxlFloatSpinEdit* m_sect1Dist = nullptr;
    CVxlFloatSpinEdit* m_sect2Dist = nullptr;
};

class CNewSectionTypeDlg : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CNewSectionTypeDlg(CTrackSectionCat* category);

    void SetTypeName(const tstring& name) { m_name = name; }
    const tstring& GetTypeName() const { return m_name; }
    CVxlEdit* GetTypeEdit() const { return m_edit; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

private:
    CTrackSectionCat* m_category;   // not owned
    tstring m_name;
    CVxlEdit* m_edit = nullptr;
};

// Shows the message with the exclamation icon and OK, captioned, then
// selects the box's text (the caller focuses it).
void RefuseInBox(HWND owner, const tstring& caption, const tstring& message, HWND box);
