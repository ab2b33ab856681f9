/*
 * Edits the details of a drag run: name, lane, dial-in and reaction times, split times and two
 * speeds. The field table given to the base page ties controls to details; the lane is a pair of
 * radio buttons outside that table, so SetUp loads it and AfterSave stores it. Times pass three
 * stages: a key filter while typing, reformatting when the field loses the focus, and
 * ValidateChanges, which refuses unreadable or decreasing values.
 */
#include "analysis/details/RunDetailsEditor.h"

#include <iterator>

#include "../res/DetailsStrings.h"
#include "data/DetailChannel.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

using K = DetailFieldKind;

// The control names must agree with kTimeFields and with the names passed to Find below, where a
// control that is not found is skipped without a check.
constexpr DetailField kRunFields[] = {
    {"NameCBX", L"Run Name", K::Choice},
    {"DialInEDT", L"Dial in Time", K::Text},
    {"ReactionTimeEDT", L"Reaction Time", K::Text},
    {"Time60ftEDT", L"Time 60 ft", K::Text},
    {"Time330ftEDT", L"Time 330 ft", K::Text},
    {"Time660ftEDT", L"Time 660 ft", K::Text},
    {"Time1000ftEDT", L"Time 1000 ft", K::Text},
    {"Time1320ftEDT", L"Time 1320 ft", K::Text},
    {"Speed660EDT", L"Speed 660 ft", K::Number, "Speed660Unit", "m/s", "mph"},
    {"Speed1320EDT", L"Speed 1320 ft", K::Number, "Speed1320Unit", "m/s", "mph"},
};

// The fields checked as times, in order; the splits last.
const char* const kTimeFields[] = {"DialInEDT", "ReactionTimeEDT", "Time60ftEDT", "Time330ftEDT",
                                   "Time660ftEDT", "Time1000ftEDT", "Time1320ftEDT"};
// Index of the first split in kTimeFields, which ties entry kFirstSplit + i to kSplitNames[i]:
// entry 4, "Time660ftEDT", belongs to name 2, "660 ft". A new time placed before the splits must
// raise this number, and a new split needs an entry in both arrays.
constexpr size_t kFirstSplit = 2;
const wchar_t* const kSplitNames[] = {L"60 ft", L"330 ft", L"660 ft", L"1000 ft", L"1320 ft"};

// Reads the same TF_SSHH format that OnTimeKillFocus writes, so the two must change together.
bool IsTimeText(const tstring& text, double& microseconds)
{
    microseconds = 0;
    return ParseWholeTimeValue(text, TF_SSHH, microseconds);
}

} // namespace

CRunDetailsEditor::CRunDetailsEditor(CDelvarDragProfile* profile)
    : CDetailsPage(L"details_run.ui", IDS_RUN_PAGE, "RunDetailEditor", kRunFields, true), m_profile(profile)
{
    if (auto* name = Find<CVxlComboBox>("NameCBX")) {
        name->SetEditable(true);
        SetFocusChild(name);
    }
    for (const char* control : kTimeFields) {
        auto* edit = Find<CVxlEdit>(control);
        if (!edit) continue;
        // The reaction time has its own filter because it may also take a minus sign.
        edit->CharEvent.AppendHandler(MakeEventHandler(this, std::string(control) == "ReactionTimeEDT"
                                                                 ? &CRunDetailsEditor::OnReactionChar
                                                                 : &CRunDetailsEditor::OnTimeChar));
        edit->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CRunDetailsEditor::OnTimeKillFocus));
    }
}

void CRunDetailsEditor::SetUp()
{
    if (auto* name = Find<CVxlComboBox>("NameCBX")) {
        // Emptied first so that a repeated set-up does not double the ten suggestions, Q1 to Q5
        // and E1 to E5.
        name->ResetContent();
        for (const wchar_t* prefix : {L"Q", L"E"})
            for (int number = 1; number <= 5; ++number) name->AddItem(FormatString(L"%s%d", prefix, number), nullptr);
    }
    // Left is assumed when the log has no lane. If it has one, only the exact text "Left" checks
    // the left button; other text checks the right.
    bool left = true;
    if (CDetailChannel* lane = FindDetail(L"Lane")) {
        tstring text;
        lane->FormatValue(text);
        left = text == L"Left";
    }
    auto* leftButton = Find<CVxlRadioButton>("LeftLaneBTN");
    auto* rightButton = Find<CVxlRadioButton>("RightLaneBTN");
    if (leftButton) leftButton->SetCheck(left);
    if (rightButton) rightButton->SetCheck(!left);
    // The left button stands for the lane when it is the detail to focus, whichever button is
    // checked.
    if (leftButton) OfferFocus(L"Lane", leftButton->GetHwnd());
}

// Writes a lane on each call, so a log that had none gets "Left" unless the user chose the right
// one.
void CRunDetailsEditor::AfterSave()
{
    auto* leftButton = Find<CVxlRadioButton>("LeftLaneBTN");
    SetStringDetail(L"Lane", !leftButton || leftButton->GetCheck() ? L"Left" : L"Right");
}

// The message box takes the focus while it is open, so the field is selected and focused only
// after it closes. The field must not be null.
void CRunDetailsEditor::Refuse(CVxlEdit* field, const tstring& message, const wchar_t* caption)
{
    ::MessageBoxW(m_hWnd, message.c_str(), caption, MB_OK | MB_ICONERROR);
    field->SetSel(0, -1, true);
    ::SetFocus(field->GetHwnd());
}

// Stops at the first problem, so the user sees one message at a time. Formats are checked before
// the order of the splits, which needs all the times parsed.
bool CRunDetailsEditor::ValidateChanges()
{
    double splits[std::size(kSplitNames)] = {};
    for (size_t i = 0; i < std::size(kTimeFields); ++i) {
        auto* field = Find<CVxlEdit>(kTimeFields[i]);
        if (!field) continue;
        const tstring text = field->GetText();
        double time = 0;
        // An empty time is allowed and stays 0, which the split check below treats as not entered.
        if (!text.empty() && !IsTimeText(text, time)) {
            Refuse(field,
                   FormatString(L"The time '%s' is not formatted correctly.\nPlease enter the time in 'sec.ms' format.",
                                text.c_str()),
                   L"Time Validation Error");
            return false;
        }
        if (i >= kFirstSplit) splits[i - kFirstSplit] = time;
    }
    int last = -1;
    for (size_t i = 0; i < std::size(splits); ++i) {
        if (splits[i] <= 0) continue;
        // Compares with the last split entered, not simply the previous one. With 60 ft at 1.2,
        // 330 ft empty and 660 ft at 1.1, last is still 0 when i is 2, so 660 ft is refused
        // against 60 ft. Equal times pass.
        if (last >= 0 && splits[i] < splits[last]) {
            // This lookup cannot come back empty: a split above 0 was read from this very control
            // in the loop above.
            Refuse(Find<CVxlEdit>(kTimeFields[kFirstSplit + i]),
                   FormatString(L"The '%s' time cannot occur before the '%s' time.\nPlease enter increasing split time "
                                L"values.",
                                kSplitNames[i], kSplitNames[last]),
                   L"Split Time Validation Error");
            return false;
        }
        last = static_cast<int>(i);
    }
    for (const char* control : {"Speed660EDT", "Speed1320EDT"}) {
        auto* field = Find<CVxlEdit>(control);
        if (!field) continue;
        const tstring text = field->GetText();
        double speed = 0;
        // The same reading as in SaveNumber, which would leave the detail unchanged for text
        // without a leading number; here the user is told instead. "98.4 mph" passes.
        if (!text.empty() && !ReadLeadingNumber(text, speed)) {
            Refuse(field,
                   FormatString(L"The speed '%s' is not formatted correctly.\nPlease enter a valid numerical speed.",
                                text.c_str()),
                   L"Speed Validation Error");
            return false;
        }
    }
    return CDetailsPage::ValidateChanges();
}

// Returns 0 to let a character through and 1 to stop it. Backspace arrives as a character too and
// has to be listed. Text pasted from the edit's menu does not come as typed characters, so
// ValidateChanges still parses the whole field.
int CRunDetailsEditor::OnTimeChar(INT_PTR, INT_PTR character, INT_PTR)
{
    const wchar_t c = static_cast<wchar_t>(character);
    const bool passes = (c >= L'0' && c <= L'9') || c == L'\b' || c == L'.' || c == L':';
    return passes ? 0 : 1;
}

// The minus is let through at any position; whether the text makes a time is decided when it is
// parsed.
int CRunDetailsEditor::OnReactionChar(INT_PTR edit, INT_PTR character, INT_PTR lParam)
{
    return static_cast<wchar_t>(character) == L'-' ? 0 : OnTimeChar(edit, character, lParam);
}

int CRunDetailsEditor::OnTimeKillFocus(INT_PTR edit, INT_PTR, INT_PTR)
{
    auto* field = reinterpret_cast<CVxlEdit*>(edit);
    double time = 0;
    // Text that cannot be read stays as typed, so the user can correct it and ValidateChanges can
    // quote it.
    if (field && IsTimeText(field->GetText(), time)) field->SetText(FormatTimeValue(time, TF_SSHH));
    return 0;
}
