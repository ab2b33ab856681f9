#pragma once
// A page of the details editor: it binds controls of its layout to named
// details of a log's "Details" layer, loads them when the editor opens and
// writes them back, marked as entered by the user, when it is confirmed.

#include <windows.h>

#include <map>
#include <string>

#include "core/tstring.h"

class CDataSource;
class CDetailChannel;
class CUnitCombo;
class CVxlComboBox;
class CVxlDateTime;
class CVxlEdit;
class CVxlStatic;
class IQuantity;

// What the details editor and the details dialog know of a page: the name
// under which a detail names the page that edits it.
class IDetailsEditor {
public:
    virtual const char* GetName() const = 0;
    virtual ~IDetailsEditor() = default;
};

class CDetailsEditor : public IDetailsEditor {
public:
    void SetDataSource(CDataSource* source) { m_source = source; }
    CDataSource* GetDataSource() const { return m_source; }
    // The detail whose field takes the focus at the next load; the name is
    // copied, so the caller's text need not outlive the run.
    void SetFocusDetail(const char* name) { m_focusDetail = name ? name : ""; }
    const std::string& GetFocusDetail() const { return m_focusDetail; }
    // The field the last load chose for the focus; none when no field
    // edits the focus detail. Taking it forgets the focus detail.
    HWND TakeFocusField();

protected:
    CDetailChannel* FindDetail(const tstring& name) const;
    // The static shows the detail's value; empty when the log lacks it.
    void ShowValue(const tstring& name, CVxlStatic* value);
    void LoadText(const tstring& name, CVxlEdit* edit);
    void SaveText(const tstring& name, CVxlEdit* edit);
    // A text not yet in the list is added as an item; it is then selected.
    void LoadComboText(const tstring& name, CVxlComboBox* combo);
    void SaveComboText(const tstring& name, CVxlComboBox* combo);
    // The number with the descriptor's decimals and its unit selected; a
    // log without the detail shows an empty field on the default unit.
    void LoadNumber(const tstring& name, CVxlEdit* edit, CUnitCombo* units, const char* defaultUnit);
    // An empty text removes the detail; a text that does not start with a
    // number keeps the detail as it was.
    void SaveNumber(const tstring& name, CVxlEdit* edit, CUnitCombo* units);
    void LoadDateTime(const tstring& name, CVxlDateTime* control, bool timeOnly);
    // Written when the log had the detail or the user changed the control,
    // so a log without a date does not get the control's default one.
    void SaveDateTime(const tstring& name, CVxlDateTime* control, bool timeOnly);
    // The unit combo lists the units of the quantity with that symbol.
    void SetQuantity(CUnitCombo* units, const char* symbol);
    bool SetStringDetail(const tstring& name, const tstring& value);
    // The field takes the focus when it edits the focus detail.
    void OfferFocus(const tstring& name, HWND field);

private:
    CDataSource* m_source = nullptr;   // not owned
    std::string m_focusDetail;
    HWND m_focusField = nullptr;
    // Each date/time control's value after the load, and whether the log
    // had the detail then.
    struct LoadedTime {
        bool existed = false;
        SYSTEMTIME time{};
    };
    std::map<const CVxlDateTime*, LoadedTime> m_loadedTimes;
};

// The first number of a text ("12abc" reads 12); false when the text does
// not start with one.
bool ReadLeadingNumber(const tstring& text, double& value);
