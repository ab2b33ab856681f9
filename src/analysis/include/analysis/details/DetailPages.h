#pragma once
// The pages of the details editor: the general pages show the log's file,
// device and (for lap-based profiles) lap statistics; the summary, weather,
// engine weather and vehicle pages edit details. Each page is a table of
// its layout's controls and the details they show.

#include <span>

#include "analysis/details/DetailsEditor.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CVxlComboBox;

enum class DetailFieldKind { Value, Text, Choice, Number, Date, Time };

// A control of the page's layout and the detail it shows; a number may
// have a unit combo, listing the units of a quantity, with a unit chosen
// for a log without the detail.
struct DetailField {
    const char* control;
    const wchar_t* detail;
    DetailFieldKind kind;
    const char* units = nullptr;
    const char* quantity = nullptr;
    const char* defaultUnit = nullptr;
};

class CDetailsPage : public CVxlPagedDialogLayoutPage, public CDetailsEditor {
public:
    CDetailsPage(const wchar_t* layoutName, int labelId, const char* editorName, std::span<const DetailField> fields,
                 bool editing);

    const char* GetName() const override { return m_editorName; }
    // Loads the fields from the data source.
    void OnInitPage() override;
    // Writes the fields of an editing page.
    void ApplyChanges() override;

    template <class Control>
    Control* Find(const char* name)
    {
        return dynamic_cast<Control*>(FindControl(name));
    }

protected:
    // Before the fields load: lists of choices.
    virtual void SetUp() {}
    virtual void AfterSave() {}

private:
    void Load(const DetailField& field);
    void Save(const DetailField& field);

    const char* m_editorName;
    std::span<const DetailField> m_fields;
    bool m_editing;
};

class CGeneralDetailsPage : public CDetailsPage {
public:
    CGeneralDetailsPage();

protected:
    CGeneralDetailsPage(const wchar_t* layoutName, const char* editorName, std::span<const DetailField> fields);
};

// The general page of profiles without laps to count.
class CNoStatsGeneralDetailsPage : public CGeneralDetailsPage {
public:
    CNoStatsGeneralDetailsPage();
};

class CSummaryDetailsEditor : public CDetailsPage {
public:
    CSummaryDetailsEditor();

protected:
    // "Log Time And Date": the date, two spaces and the time.
    void AfterSave() override;
};

class CWeatherDetailsEditor : public CDetailsPage {
public:
    CWeatherDetailsEditor();

protected:
    void SetUp() override;
};

class CEngineWeatherDetailsEditor : public CDetailsPage {
public:
    CEngineWeatherDetailsEditor();
};

class CVehicleDetailsEditor : public CDetailsPage {
public:
    CVehicleDetailsEditor();
};
