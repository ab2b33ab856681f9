#pragma once
// "Note Channel properties": one note channel of the track report, its
// channel, its formula, the section type its section notes keep to and the
// channels whose values each note also shows. It edits a copy, which OK
// copies into the channel.

#include <memory>
#include <string>

#include "reports/pages/PageControls.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

struct CNoteFormulaInfo;
class CChannelEditText;
class CTrackRptNoteChan;
class CTrackSectionCat;
class CVxlButton;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlStatic;

// A formula row as the user reads it: "Section %s" for a per-section one.
tstring NoteFormulaText(const CNoteFormulaInfo& row);
// A channel name that the data does not know, marked "(Unavailable)".
tstring UnavailableName(const std::string& name);

class CNoteChanDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The category offers the section types; it may be none.
    CNoteChanDialog(CTrackRptNoteChan* channel, CTrackSectionCat* category);
    ~CNoteChanDialog() override;

    bool OnInitDialog() override;
    void ApplyChanges() override;

    CTrackRptNoteChan* GetWorkingCopy() const { return m_copy.get(); }
    CChannelEditText* GetChannelEdit() const { return m_channelEdit; }
    CVxlComboBox* GetFormulaCombo() const { return m_formula; }
    CVxlCheckBox* GetSectionTypeCheck() const { return m_typeCheck; }
    CVxlComboBox* GetSectionTypeCombo() const { return m_typeCombo; }
    CVxlListView* GetExtraList() const { return m_extraList; }

    // The actions of the extra channels' buttons.
    void AddExtraChannel();
    void RemoveExtraChannel();
    void RemoveAllExtraChannels();
    void EditExtraChannel();

private:
    void FillSectionTypes();
    void FillExtraChannels();
    void UpdateControls();
    bool HasName() const;
    void OnChannelChanged();
    void OnFormulaChosen();
    void OnTypeChecked();
    void OnTypeChosen();
    int OnExtraChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnExtraDoubleClick(INT_PTR, INT_PTR, INT_PTR);

    CTrackRptNoteChan* m_channel;   // not owned
    std::unique_ptr<CTrackRptNoteChan> m_copy;
    CTrackSectionCat* m_category;   // not owned; may be none
    tstring m_notAvailable;         // " (NA)"
    CChannelEditText* m_channelEdit;   // the windows belong to the layout
    CVxlStatic* m_formulaLabel;
    CVxlComboBox* m_formula;
    CVxlCheckBox* m_typeCheck;
    CVxlStatic* m_typeLabel;
    CVxlComboBox* m_typeCombo;
    CVxlStatic* m_extraLabel;
    CVxlListView* m_extraList;
    CPageListRows m_extraRows;
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_removeAll;
    CVxlButton* m_edit;
};
