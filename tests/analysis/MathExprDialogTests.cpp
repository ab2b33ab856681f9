// The expression editor by typed keys over a log of a few channels: the
// completion list for a quoted name, its filter and keys, the unknown
// function drawn bold red, the units button, and OK giving every reference
// its unit and writing the display settings to both descriptor layers.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <richedit.h>
#include <windows.h>

#include "DialogTestWindows.h"
#include "Installation.h"
#include "LdTestFile.h"
#include "MathsTestSession.h"
#include "ModalDialogs.h"
#include "RealInput.h"
#include "WindowPicture.h"
#include "analysis/maths/ChannelCompletion.h"
#include "analysis/maths/ExpressionEdit.h"
#include "analysis/maths/FuncListView.h"
#include "analysis/maths/MathExprDialog.h"
#include "analysis/symbols/EditMathContext.h"
#include "channels/ChannelColors.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "ui/controls/VxlComboBox.h"
#include "display/window/DragCursor.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "data/Channel.h"
#include <cstring>
#include "platform/RegKey.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathExpression.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/BoldLabel.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "data/ChannelProfile.h"
#include "ui/controls/VxlToolBar.h"

namespace {

using ExprDialog = Scripted<CMathExprDialog>;

// Copies the rows in list order, so a step can keep them for the checks that run after the list
// has been refiltered or the dialog has closed.
std::vector<std::wstring> ListItems(CVxlAutoComplete& list)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

// Bold and colour of the characters of the range.
struct Format {
    // Both defaults differ from the bold red expected of an unknown function, so a format that was
    // never read cannot pass for one.
    bool bold = false;
    COLORREF colour = 0;
};

// Reads the format by selecting the characters from start up to, but not including, end. The
// selection is left there afterwards, so a caller that types next has to set its own, as
// RetypeText does.
Format FormatOf(HWND edit, int start, int end)
{
    const CHARRANGE range{start, end};
    ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    // The size has to be filled in before the message is sent, because the rich edit tells the
    // CHARFORMAT versions apart by it.
    format.cbSize = sizeof(format);
    ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // With the automatic colour flag set, crTextColor does not hold the colour drawn, so the
    // system's window text colour is reported in its place.
    const bool automatic = (format.dwEffects & CFE_AUTOCOLOR) != 0;
    return {(format.dwEffects & CFE_BOLD) != 0, automatic ? ::GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor};
}

// The text typed over the whole text of the focused edit.
void RetypeText(HWND edit, const std::wstring& text)
{
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    // The keys go to whichever window has the focus and replace the selection, so both the focus
    // and the selection of 0 to -1, the whole text, must be set first.
    modal::TypeText(text);
}

// Gives each test a profile whose active item is a log of four channels, with block pointing at
// that log's math block. Expressions and constants added to the block are what the dialogs under
// test work on.
class MathExprDialogTest : public MathsTestSession {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the profile and the log folder used below come
        // from it.
        MathsTestSession::SetUp();
        // The rotation quantity and its rpm unit are registered before the log is attached, so
        // that the unit of Engine RPM is already known. The completion test expects [rpm] after
        // that name.
        IQuantity* rotation = profile->GetQuantityMgr()->AddQuantity("rpm", L"Rotation", "s-1");
        ASSERT_NE(rotation, nullptr);
        rotation->AddUnit(L"rpm", "rpm", L"rpm");
        LdTestLog log;
        log.venue = "Spa";
        // The names are chosen for the filter: "w" starts a word in both wheel channels, while
        // "whe spe" fits only Wheel Speed FL, because "speed" is not a word of its own in Front
        // Wheelspeed.
        log.channels = {Channel(1, "Engine RPM", "rpm"), Channel(2, "Wheel Speed FL", "km/h"),
                        Channel(3, "Front Wheelspeed", "km/h"), Channel(4, "Oil Temp", "C")};
        CSessionChannelProfile::CLoggedItem* item = AttachLog(logs.WriteFile(L"spa.ld", LdTestFile(log).Bytes()));
        ASSERT_NE(item, nullptr);
        profile->SetActiveItem(item);
        block = item->GetDataBlock()->GetMathBlock();
    }

    // Looks the name up in the descriptor block of the log's own data, not in the profile's
    // overrides. The result is null when there is no such descriptor, which one test uses to show
    // that Cancel created nothing.
    CChannelDescriptor* Descriptor(const char* name)
    {
        CChannelDescriptor* found = nullptr;
        block->GetDataBlock()->GetDescriptorBlock()->FindDescriptor(CQualifiedName(name), &found);
        return found;
    }

    // Borrowed from the attached log's data block, so it must not be deleted here. It stays null
    // if SetUp stops at one of its assertions.
    CMathBlock* block = nullptr;
};

} // namespace

TEST(ChannelCompletionTest, TheFilterMatchesWordStartsOfTheNameAfterTheLastQualifier)
{
    // Each case gives the filter and the start expected once the qualifiers are cut off. In
    // "Car:Log:whe" the last colon is at index 7, so the name starts at 8. A space separates two
    // words and becomes a line break, while the slash in "rpm/2" is simply dropped.
    const struct {
        const wchar_t* text;   // the completion range covers all of it
        const wchar_t* filter;
        int start;
    } filters[] = {
        {L"eng", L"eng", 0},
        {L"whe spe", L"whe\nspe", 0},
        {L"rpm/2", L"rpm2", 0},
        {L"Car:Log:whe", L"whe", 8},
        {L"", L"", 0},
    };
    for (const auto& c : filters) {
        SCOPED_TRACE(c.text);
        // The range is built anew for each case because MakeCompletionFilter moves its start past
        // the qualifiers; the check after the call reads that changed value.
        CompletionRange range{0, static_cast<int>(wcslen(c.text))};
        EXPECT_EQ(MakeCompletionFilter(c.text, range), c.filter);
        EXPECT_EQ(range.start, c.start);
    }
    // Each line of the filter must begin some word of the name, in any order and regardless of
    // case. "gine" fails because it lies inside "Engine", and "spe\n\nwhe" passes although its
    // words are reversed and an empty line stands between them.
    const struct {
        const wchar_t* filter;
        const wchar_t* name;
        bool passes;
    } names[] = {
        {L"whe\nspe", L"Wheel Speed FL", true}, {L"whe\nspe", L"Front Wheelspeed", false},
        {L"ENG", L"Engine RPM", true},          {L"rpm", L"Engine RPM", true},
        {L"gine", L"Engine RPM", false},        {L"", L"Anything", true},
        {L"spe\n\nwhe", L"Wheel Speed FL", true},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PassesCompletionFilter(c.filter, c.name), c.passes);
    }
}

// The typed session of the issue: completion, its keys and filter, the
// unknown function in bold red and the units button.
TEST_F(MathExprDialogTest, TypedKeysCompleteNamesMarkErrorsAndInsertUnits)
{
    // A null item makes the dialog edit a new expression, so it starts with an empty name and
    // text.
    ExprDialog dialog(nullptr, block, nullptr);
    CExpressionEdit* edit = dialog.GetScriptEdit();
    ASSERT_NE(edit, nullptr);
    HWND hwnd = nullptr;
    std::vector<std::wstring> afterEng, afterFilter;
    std::wstring afterTab, afterEnter, status, afterEscape, afterUnits, nameTyped;
    // These flags start at the opposite of what is expected, so a step that never runs makes the
    // test fail instead of passing by default.
    bool shownAfterEnter = true, shownAfterEscape = true, shownForFunction = true, unitsEnabled = false;
    bool pictured = false;
    Format function, argument;
    // Each step reads what the keys of the step before it have done, so the dialog needs time
    // between steps to handle the typed input and update its list.
    dialog.stepDelay = 250;
    dialog.script = [&](ExprDialog& running) {
        // The focus starts in the name box, which takes no apostrophes.
        modal::TypeText(L"Sp'eed");
        // The handle is fetched only once the dialog is running, and the later steps share it
        // through this variable.
        hwnd = edit->GetHwnd();
    };
    dialog.steps = {
        [&](ExprDialog& running) {
            nameTyped = running.GetNameEdit()->GetText();
            ::SetFocus(hwnd);
            // The apostrophe opens a quoted name, which is what brings up the completion list;
            // "eng" then narrows it to Engine RPM.
            modal::TypeText(L"'eng");
        },
        [&](ExprDialog&) {
            afterEng = ListItems(edit->GetCompletionList());
            // Tab and Enter are pressed in separate steps because they do different things: Tab
            // fills in the name and leaves the quote open, while Enter closes the quote, appends
            // the unit and hides the list.
            modal::PressKey(VK_TAB);
        },
        [&](ExprDialog&) {
            afterTab = edit->GetText();
            modal::PressKey(VK_RETURN);
        },
        [&](ExprDialog& running) {
            afterEnter = edit->GetText();
            shownAfterEnter = edit->IsCompletionShown();
            status = running.GetStatusEdit()->GetText();
            // Two partial words are typed to show that the filter reaches the list through real
            // keys and not only through the filter functions tested on their own.
            RetypeText(hwnd, L"'whe spe");
        },
        [&](ExprDialog& running) {
            afterFilter = ListItems(edit->GetCompletionList());
            WindowPicture picture(running.GetHwnd());
            // Besides being saved, the picture must hold more than eight colours, which a window
            // that was left blank would not.
            pictured = picture.Save(TestProgramFolder() + L"\\expression-dialog.bmp") && picture.CountColours() > 8;
            // Escape must be taken by the completion list. If it reached the dialog, the dialog
            // would close and the remaining steps could not run.
            modal::PressKey(VK_ESCAPE);
        },
        [&](ExprDialog&) {
            shownAfterEscape = edit->IsCompletionShown();
            afterEscape = edit->GetText();
            RetypeText(hwnd, L"foo('Oil Temp' [C])");
        },
        [&](ExprDialog&) {
            shownForFunction = edit->IsCompletionShown();
            // In "foo('Oil Temp' [C])" the characters 0 to 3 are the function name. The quoted
            // channel takes ten characters from index 4, so its range ends at 14.
            function = FormatOf(hwnd, 0, 3);
            argument = FormatOf(hwnd, 4, 14);
            // Both references are typed without a unit, which is the state in which the units
            // button has something to insert.
            RetypeText(hwnd, L"'Oil Temp' * 'Wheel Speed FL'");
        },
        [&](ExprDialog& running) {
            unitsEnabled = running.GetActions()->FindAction(CMathExprDialog::kUnitsAction)->IsEnabled();
            RECT button{};
            HWND bar = running.GetOperatorBar()->GetHwnd();
            // TB_GETRECT finds the button by its command and returns zero if there is none. In
            // that case nothing is clicked, the text stays without units and the check of
            // afterUnits fails.
            if (bar && ::SendMessageW(bar, TB_GETRECT, CMathExprDialog::kUnitsAction, reinterpret_cast<LPARAM>(&button)))
                modal::ClickAt(bar, {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        },
        [&](ExprDialog& running) {
            afterUnits = edit->GetText();
            // The command is posted, not sent, so this step can return before the dialog starts to
            // close.
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    // The results are compared only after the modal loop has ended; until then the steps just
    // record what they see.
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(nameTyped, L"Speed");
    EXPECT_EQ(afterEng, (std::vector<std::wstring>{L"Engine RPM"}));
    EXPECT_EQ(afterTab, L"'Engine RPM");
    EXPECT_EQ(afterEnter, L"'Engine RPM' [rpm]");
    EXPECT_FALSE(shownAfterEnter);
    EXPECT_EQ(status, L"OK");
    EXPECT_EQ(afterFilter, (std::vector<std::wstring>{L"Wheel Speed FL"}));
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(shownAfterEscape);
    EXPECT_EQ(afterEscape, L"'whe spe");
    EXPECT_FALSE(shownForFunction);
    EXPECT_TRUE(function.bold);
    EXPECT_EQ(function.colour, RGB(255, 0, 0));
    // The channel reference is bold in the text's own colour.
    EXPECT_TRUE(argument.bold);
    // Only red is ruled out, as the text colour itself depends on the system settings.
    EXPECT_NE(argument.colour, RGB(255, 0, 0));
    EXPECT_TRUE(unitsEnabled);
    EXPECT_EQ(afterUnits, L"'Oil Temp' [C] * 'Wheel Speed FL' [km/h]");
}

// OK on an existing item: the unit inserted after the channel, the result
// unit kept, and the display settings in the descriptor and its overrides.
TEST_F(MathExprDialogTest, OkStoresUnitsAndBothDescriptorLayers)
{
    // The raw pointer is kept for the checks below, while ownership passes to the block's
    // expression list when the item is added. It stays usable because the item is never removed.
    auto* item = new CMathExpression(CQualifiedName("Double Speed"), "'Wheel Speed FL' * 2");
    item->SetUnit("km/h");
    block->GetExpressions().AddItem(std::unique_ptr<CMathItem>(item));
    // Edit does not return until its dialog is closed, so the code that presses the button has to
    // be set up before the call. If no dialog appears, it gives up without clicking.
    modal::Answerer cancel([&] {
        HWND dialog = modal::WaitForDialog(L"Math Expression Editor");
        if (!dialog) return;
        modal::ClickAndClose(dialog, IDCANCEL);
    });
    // Cancel must return false and leave no trace: the script still has no unit and no descriptor
    // has been made for the result.
    EXPECT_FALSE(item->Edit(nullptr, nullptr));
    cancel.Finish();
    EXPECT_EQ(item->GetScript(), "'Wheel Speed FL' * 2");
    EXPECT_EQ(Descriptor("Double Speed"), nullptr);

    modal::Answerer accept([&] {
        HWND dialog = modal::WaitForDialog(L"Math Expression Editor");
        if (!dialog) return;
        modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_TRUE(item->Edit(nullptr, nullptr));
    accept.Finish();
    // The unit goes directly after the channel it belongs to, ahead of the operator, and not at
    // the end of the text.
    EXPECT_EQ(item->GetScript(), "'Wheel Speed FL' [km/h] * 2");
    EXPECT_EQ(item->GetUnit(), "km/h");
    CChannelDescriptor* descriptor = Descriptor("Double Speed");
    ASSERT_NE(descriptor, nullptr);
    // OK must store the properties in the descriptor itself. Comparing only the effective values
    // would not tell a stored setting from a default.
    for (const char* property : {kPropDisplayUnit, kPropDisplayDPS, kPropDisplayColorIndex}) {
        SCOPED_TRACE(property);
        EXPECT_TRUE(descriptor->HasOwnProperty(property));
    }
    EXPECT_EQ(descriptor->GetDisplayUnitName(), "km/h");
    EXPECT_EQ(descriptor->GetDisplayDPS(), 2);

    // The user's override of the decimal places shows in bold; a new value
    // goes to the descriptor and to the override alike.
    descriptor->SetDisplayDPS(5);
    // The rest of the test depends on SetDisplayDPS having written an override. From here on the
    // two layers differ, with 2 in the descriptor and 5 in the override.
    ASSERT_TRUE(descriptor->HasOverride(kPropDisplayDPS));
    ExprDialog dialog(item, block, nullptr);
    bool unitBold = true, decimalsBold = false, colourBold = true;
    int shownDecimals = 0;
    // Only the decimal places have an override, so only their label may be bold; the unit and
    // colour labels show that the marking is made for each property separately.
    dialog.script = [&](ExprDialog& running) {
        unitBold = IsLabelBold(running.GetLabel("DisplayUnitLabel"));
        decimalsBold = IsLabelBold(running.GetLabel("DisplayDPSLabel"));
        colourBold = IsLabelBold(running.GetLabel("DisplayColorLabel"));
        shownDecimals = running.GetDecimalsEdit()->GetValue();
        // 4 differs from both stored values, 2 and 5, so each layer can hold it afterwards only if
        // OK wrote to that layer.
        running.GetDecimalsEdit()->SetValue(4);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_FALSE(unitBold);
    EXPECT_TRUE(decimalsBold);
    EXPECT_FALSE(colourBold);
    EXPECT_EQ(shownDecimals, 5);
    int own = 0, overridden = 0;
    // The descriptor's own properties are read directly, because a plain GetDisplayDPS could be
    // answered by the override and hide a descriptor that was not updated.
    EXPECT_TRUE(descriptor->GetOwnProperties().GetInt(kPropDisplayDPS, own));
    CChannelDescriptor* layer = nullptr;
    // The override is a descriptor of the same name in the profile's override set. A missing one
    // ends the test here, before the pointer is used.
    ASSERT_TRUE(profile->GetOverrides()->FindDescriptor(CQualifiedName("Double Speed"), &layer));
    EXPECT_TRUE(layer->GetOwnProperties().GetInt(kPropDisplayDPS, overridden));
    EXPECT_EQ(own, 4);
    EXPECT_EQ(overridden, 4);
}

TEST_F(MathExprDialogTest, OkIsRefusedWithoutNameOrTextAndOnAnInvalidText)
{
    // The first three cases each break one rule and name the message it brings up; the last breaks
    // none and must be accepted. ValidateChanges is called directly, so one dialog serves for all
    // four.
    const struct {
        const wchar_t* name;
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {L"", L"1", L"Please enter a result channel name."},
        {L"Result", L"", L"Please enter an expression."},
        {L"Result", L"'Oil Temp' +", L"The expression is invalid."},
        {L"Result", L"'Oil Temp' + 1", L""},
    };
    ExprDialog dialog(nullptr, block, nullptr);
    std::vector<std::wstring> messages;
    std::vector<bool> accepted;
    bool parensStartDisabled = false;
    dialog.script = [&](ExprDialog& running) {
        // Read before any text is set, when there is no selection to put in parentheses.
        parensStartDisabled = !running.GetActions()->FindAction(CMathExprDialog::kParenthesesAction)->IsEnabled();
        for (const auto& c : cases) {
            running.GetNameEdit()->SetText(c.name);
            running.GetScriptEdit()->SetText(c.text);
            std::wstring message;
            {
                // The answerer lives in a scope of its own around ValidateChanges. It has to exist
                // before the message box blocks that call, and it writes to message, which is read
                // only after the scope has ended.
                modal::Answerer answer([&] {
                    // For the case that should be accepted no box is waited for, since none is
                    // expected to appear.
                    if (*c.message) message = modal::AnswerMessageBox(L"Validation Error", IDOK);
                });
                accepted.push_back(running.ValidateChanges());
            }
            messages.push_back(message);
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_TRUE(parensStartDisabled);
    // A run that ended early would leave fewer entries than cases, and the loop below indexes both
    // lists with the same number.
    ASSERT_EQ(messages.size(), std::size(cases));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i], cases[i].message);
        EXPECT_EQ(accepted[i], *cases[i].message == 0);
    }
}

TEST_F(MathExprDialogTest, TheFunctionListShowsEachFunctionOnceAndNoOperators)
{
    ExprDialog dialog(nullptr, block, nullptr);
    std::vector<std::wstring> rows;
    dialog.script = [&](ExprDialog& running) {
        CFuncListView* list = running.GetFunctionList();
        for (int row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row, 0));
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    ASSERT_FALSE(rows.empty());
    // Names are collected in lower case, and a failed insert means a duplicate, so two rows that
    // differ only in case count as the same function.
    std::set<std::wstring> lowered;
    for (const std::wstring& row : rows) {
        // With a start position of 0, rfind can match only at the very beginning, so a name that
        // merely contains "op_" further on is allowed.
        EXPECT_EQ(row.rfind(L"op_", 0), std::wstring::npos) << row;
        std::wstring low(row);
        for (wchar_t& ch : low) ch = static_cast<wchar_t>(towlower(ch));
        EXPECT_TRUE(lowered.insert(low).second) << row;
    }
    // The order is checked without regard to case, in the same way as the duplicates.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; }));
}

// The name takes no apostrophes, even pasted; channels, constants,
// functions and parentheses go into the expression; a dragged channel is
// dropped at the character under the cursor.
TEST_F(MathExprDialogTest, NamePasteInsertionsAndChannelDrop)
{
    // The constant has to be in the block before the dialog is built, so that its list can offer
    // it. Its unit m/s is what should appear in brackets after the name.
    block->GetConstants().AddConstant(std::make_unique<CMathConstant>("Gravity", "9.81", "Vexlo.Float", "m/s"));
    ExprDialog dialog(nullptr, block, nullptr);
    std::wstring name, afterConstant, afterFunction, afterParens, afterDrop;
    DWORD nameCaret = 0;
    bool parensEnabled = false, dropAccepted = false;
    int caretInFunction = -1;
    std::wstring functionName;
    dialog.stepDelay = 200;
    dialog.script = [&](ExprDialog& running) {
        // The focus starts in the name box, so the paste key goes there. The pasted text has 14
        // characters, and without its two apostrophes 12 remain.
        PutClipboardText(running.GetHwnd(), L"Eng'ine 'Power");
        modal::PressKey('V', VK_CONTROL);
    };
    dialog.steps = {
        [&](ExprDialog& running) {
            name = running.GetNameEdit()->GetText();
            ::SendMessageW(running.GetNameEdit()->GetHwnd(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&nameCaret));
            ::SetFocus(running.GetScriptEdit()->GetHwnd());
            // The test selects no row in either the constant or the function list, so both
            // insertions rely on the dialog starting with a row selected in each.
            running.InsertSelectedConstant();
            afterConstant = running.GetScriptEdit()->GetText();
            // There is nothing to type here, so the call leaves the whole text selected and the
            // function inserted next takes the place of the constant.
            RetypeText(running.GetScriptEdit()->GetHwnd(), L"");
            CMathFunctionDesc* function = running.GetFunctionList()->GetSelectedFunction();
            functionName = function ? FromUtf8(function->GetName()) : L"";
            running.InsertSelectedFunction();
            afterFunction = running.GetScriptEdit()->GetText();
            CHARRANGE caret{};
            running.GetScriptEdit()->GetSel(caret);
            // The caret should stand between the parentheses, ready for an argument: a name of
            // three characters puts it at index 4.
            caretInFunction = caret.cpMin;
            RetypeText(running.GetScriptEdit()->GetHwnd(), L"'Oil Temp' * 2");
        },
        [&](ExprDialog& running) {
            // Characters 0 to 10 are the quoted 'Oil Temp', quotes included. The parentheses
            // action wraps this selection and leaves " * 2" outside.
            const CHARRANGE name{0, 10};
            running.GetScriptEdit()->SetSel(name);
            parensEnabled = running.GetActions()->FindAction(CMathExprDialog::kParenthesesAction)->IsEnabled();
            running.ExecuteAction(CMathExprDialog::kParenthesesAction);
            afterParens = running.GetScriptEdit()->GetText();
            // A channel dragged from a channel view onto the first character.
            CChannel* channel = profile->FindChannel(CQualifiedName("Wheel Speed FL"));
            HWND edit = running.GetScriptEdit()->GetHwnd();
            CDragCursor drag;
            // The drag cursor holds only a pointer to this array, so the array must live until the
            // drop message has been handled.
            void* items[] = {channel};
            drag.kind = CDragCursor::kChannels;
            drag.count = 1;
            drag.items = items;
            // The rich edit form of EM_POSFROMCHAR writes the position to the point passed in
            // wParam and takes the character index in lParam. The small offset added to it puts
            // the pointer inside the first character and not on its edge.
            POINTL first{};
            ::SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
            drag.position = {first.x + 1, first.y + 2};
            ::ClientToScreen(edit, &drag.position);
            ::SendMessageW(edit, WM_DRAG_OVER, 0, drag.ToParam());
            // Read before the drop is sent, so that it holds the answer given to the drag itself.
            dropAccepted = drag.accepted;
            ::SendMessageW(edit, WM_DRAG_DROP, 0, drag.ToParam());
            afterDrop = running.GetScriptEdit()->GetText();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    dialog.DoModal();
    EXPECT_EQ(name, L"Engine Power");
    // EM_GETSEL stored the end of the selection here. A caret at 12 stands behind the last
    // remaining character, so removing the apostrophes did not leave it at a wrong place.
    EXPECT_EQ(nameCaret, 12u);
    EXPECT_EQ(afterConstant, L"'Gravity' [m/s]");
    ASSERT_FALSE(functionName.empty());
    EXPECT_EQ(afterFunction, functionName + L"()");
    EXPECT_EQ(caretInFunction, static_cast<int>(functionName.size()) + 1);
    EXPECT_TRUE(parensEnabled);
    EXPECT_EQ(afterParens, L"('Oil Temp') * 2");
    EXPECT_TRUE(dropAccepted);
    // The pointer was over character 0, so the channel and its unit come before the opening
    // parenthesis, and the existing text is kept.
    EXPECT_EQ(afterDrop, L"'Wheel Speed FL' [km/h]('Oil Temp') * 2");
}

// With an edit context of modes 1 and 2 the name is fixed and Apply writes
// the item at once; Cancel afterwards keeps what Apply wrote. The splitter
// comes back where it was left.
TEST_F(MathExprDialogTest, ApplyWritesTheItemAndTheSplitterPositionIsKept)
{
    // Declared ahead of both dialogs so that it outlives them, because the second one has to find
    // the position stored by the first.
    TestRegistryKey registry;
    auto* item = new CMathExpression(CQualifiedName("Hot Oil"), "'Oil Temp' [C] > 100");
    block->GetExpressions().AddItem(std::unique_ptr<CMathItem>(item));
    CEditMathContext context(fixture.session.Get());
    context.SetMode(3);
    ExprDialog dialog(item, block, &context);
    // This pointer is used by a step later, so a dialog built without an Apply button must end the
    // test here.
    ASSERT_NE(dialog.GetApplyButton(), nullptr);
    bool nameEnabled = true;
    std::string applied;
    int splitter = 0;
    dialog.script = [&](ExprDialog& running) {
        nameEnabled = ::IsWindowEnabled(running.GetNameEdit()->GetHwnd()) != FALSE;
        RetypeText(running.GetScriptEdit()->GetHwnd(), L"'Oil Temp' > 120");
    };
    dialog.steps = {[&](ExprDialog& running) {
        modal::Click(running.GetApplyButton()->GetHwnd());
    },
                    [&](ExprDialog& running) {
                        // The script is read while the dialog is still open, which shows that
                        // Apply wrote it and not the closing of the dialog.
                        applied = item->GetScript();
                        // The splitter is moved 20 away from where it stood, so a second dialog
                        // that merely opened at the starting position would not match.
                        splitter = running.GetSplitter()->GetPosition() - 20;
                        running.GetSplitter()->SetPosition(splitter);
                        running.PostMessage(WM_COMMAND, IDCANCEL);
                    }};
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_FALSE(nameEnabled);
    // Apply completes the references just as OK does: the text was typed without a unit and is
    // stored with [C].
    EXPECT_EQ(applied, "'Oil Temp' [C] > 120");
    EXPECT_EQ(item->GetScript(), "'Oil Temp' [C] > 120");

    ExprDialog again(item, block, nullptr);
    int restored = -1;
    again.script = [&](ExprDialog& running) {
        restored = running.GetSplitter()->GetPosition();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    again.DoModal();
    EXPECT_EQ(restored, splitter);
    platform::RegKey stored;
    DWORD position = 0;
    // The stored value is also read directly, which shows that the position came from the registry
    // and not from something kept in memory between the two dialogs.
    ASSERT_EQ(stored.Open(HKEY_CURRENT_USER, (std::wstring(TestRegistryKey::kKey) + L"\\MathExpressionDialog").c_str(), KEY_READ),
              ERROR_SUCCESS);
    EXPECT_TRUE(stored.QueryDWORD(L"SplitterPos", position));
    EXPECT_EQ(static_cast<int>(position), splitter);
}

// Incomplete units show the valid units in the tip; unknown units show the
// error's own title and a status of that title; a valid text says "OK".
TEST_F(MathExprDialogTest, TheTipOffersTheValidUnitsAndTheStatusLineFollowsTheText)
{
    // The first text breaks off inside the unit, the second names a unit that does not exist, and
    // the last two are valid. Only the first two may show a tip.
    const struct {
        const wchar_t* text;
        bool tip;
        const wchar_t* status;   // null: any text
    } cases[] = {
        {L"'Oil Temp' [", true, nullptr},
        {L"'Oil Temp' [xyz]", true, L"Unknown units."},
        {L"'Oil Temp' [C] * 2", false, L"OK"},
        {L"", false, L"OK"},
    };
    ExprDialog dialog(nullptr, block, nullptr);
    std::vector<bool> tips;
    std::vector<std::wstring> statuses, tipTexts;
    dialog.script = [&](ExprDialog& running) {
        // SetText brings the tip and the status up to date before it returns, so all cases are
        // read in one pass without waiting between them.
        for (const auto& c : cases) {
            running.GetScriptEdit()->SetText(c.text);
            tips.push_back(running.GetScriptEdit()->IsTipShown());
            // The tip text is recorded for each case, even when no tip is shown, so that its index
            // stays the same as the index of the case.
            tipTexts.push_back(running.GetScriptEdit()->GetTipText());
            statuses.push_back(running.GetStatusEdit()->GetText());
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    ASSERT_EQ(tips.size(), std::size(cases));
    for (size_t i = 0; i < tips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tips[i], cases[i].tip);
        if (cases[i].status) {
            EXPECT_EQ(statuses[i], cases[i].status);
        }
    }
    // The temperature units are the ones offered.
    EXPECT_NE(tipTexts[0].find(L"C"), std::wstring::npos) << tipTexts[0];
    EXPECT_NE(tipTexts[0].find(L"K"), std::wstring::npos) << tipTexts[0];
}

// A new expression: no name or text, rate "Auto", two decimals, the focus
// in the name, and each new one the next colour of the scheme. The row
// under the pointer in the function list shows its function's description.
TEST_F(MathExprDialogTest, NewExpressionsTakeSuccessiveColoursAndFunctionRowsShowTips)
{
    // The defaults are values that no correct dialog would report, so a reading that was left out
    // shows up as a failure.
    struct Seen {
        int colour = -1;
        std::wstring rate;
        int decimals = -1;
        bool nameFocused = false;
        bool empty = false;
    };
    std::vector<Seen> seen;
    std::wstring tip, description;
    // Both dialogs are cancelled, so the colour has to advance with each new expression that is
    // opened, not only with those that are stored.
    for (int i = 0; i < 2; ++i) {
        ExprDialog dialog(nullptr, block, nullptr);
        dialog.script = [&](ExprDialog& running) {
            Seen s;
            s.colour = running.GetColorSelect()->GetSelection();
            s.rate = running.GetRateCombo()->GetText();
            s.decimals = running.GetDecimalsEdit()->GetValue();
            s.nameFocused = ::GetFocus() == running.GetNameEdit()->GetHwnd();
            s.empty = running.GetNameEdit()->GetText().empty() && running.GetScriptEdit()->GetText().empty();
            seen.push_back(s);
            CFuncListView* list = running.GetFunctionList();
            RECT row{};
            // Row 1 is the second row. Its bounds are in the list's client coordinates, which are
            // also what a mouse message carries, so the real pointer need not be moved.
            list->GetItemRect(1, &row, LVIR_BOUNDS);
            ::SendMessageW(list->GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2));
            // The texts are taken only if the tip belongs to row 1 and the row has a function.
            // Otherwise both stay empty, which would make them equal, so the description is also
            // checked for being non-empty.
            if (list->GetTipRow() == 1 && list->GetFunction(1)) {
                tip = list->GetTipText();
                description = list->GetFunction(1)->GetShortDescription();
            }
            running.PostMessage(WM_COMMAND, IDCANCEL);
        };
        dialog.DoModal();
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.rate, L"Auto");
        EXPECT_EQ(s.decimals, 2);
        EXPECT_TRUE(s.nameFocused);
        EXPECT_TRUE(s.empty);
    }
    const int count = GetChannelColorScheme(profile)->GetEntryCount();
    ASSERT_GT(count, 0);
    // The colours wrap at the end of the scheme: with 8 entries, index 7 is followed by (7 + 1) %
    // 8 = 0.
    EXPECT_EQ(seen[1].colour, (seen[0].colour + 1) % count);
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(tip, description);
}

// On a later line, and after a qualifier, the completion replaces only the
// partial name.
TEST_F(MathExprDialogTest, CompletionWorksOnLaterLinesAndAfterAQualifier)
{
    ExprDialog dialog(nullptr, block, nullptr);
    std::vector<std::wstring> items;
    std::wstring afterLine, afterQualifier;
    dialog.stepDelay = 250;
    dialog.script = [&](ExprDialog& running) {
        ::SetFocus(running.GetScriptEdit()->GetHwnd());
        modal::TypeText(L"1 +");
        // No name is being completed at this point, so Enter breaks the line. After the quoted
        // name below, the same key accepts the completion.
        modal::PressKey(VK_RETURN);
        modal::TypeText(L"'oil");
    };
    dialog.steps = {
        [&](ExprDialog& running) {
            items = ListItems(running.GetScriptEdit()->GetCompletionList());
            modal::PressKey(VK_TAB);
            modal::PressKey(VK_RETURN);
        },
        [&](ExprDialog& running) {
            afterLine = running.GetScriptEdit()->GetText();
            // Only the part after the colon takes part in the filter, and "Car:" must still be
            // there once the name has been filled in.
            RetypeText(running.GetScriptEdit()->GetHwnd(), L"'Car:whe spe");
        },
        [&](ExprDialog&) {
            modal::PressKey(VK_TAB);
            modal::PressKey(VK_RETURN);
        },
        [&](ExprDialog& running) {
            afterQualifier = running.GetScriptEdit()->GetText();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    dialog.DoModal();
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Oil Temp"}));
    // The name is searched for instead of comparing the whole text, so the test does not depend on
    // how the edit represents the line break. The next check makes sure that the first line was
    // not replaced.
    EXPECT_NE(afterLine.find(L"'Oil Temp' [C]"), std::wstring::npos) << afterLine;
    EXPECT_EQ(afterLine.rfind(L"1 +", 0), 0u) << afterLine;
    EXPECT_EQ(afterQualifier, L"'Car:Wheel Speed FL' [km/h]");
}

// While names are completed the list stays shown directly below the edit,
// as wide as it, through further keys and after the dialog has moved.
TEST_F(MathExprDialogTest, TheCompletionListStaysBelowTheEditAsTheDialogMoves)
{
    struct Seen {
        bool shown = false;
        RECT list{}, edit{};
        std::vector<std::wstring> items;
    };
    ExprDialog dialog(nullptr, block, nullptr);
    Seen before, moved;
    // Takes the list and the edit in the same step and both in screen coordinates, so that their
    // edges can be compared directly even though they are separate windows.
    auto look = [](ExprDialog& running, Seen& seen) {
        CExpressionEdit* edit = running.GetScriptEdit();
        seen.shown = edit->IsCompletionShown();
        ::GetWindowRect(edit->GetCompletionList().m_hWnd, &seen.list);
        ::GetWindowRect(edit->GetHwnd(), &seen.edit);
        seen.items = ListItems(edit->GetCompletionList());
    };
    dialog.stepDelay = 250;
    dialog.script = [&](ExprDialog& running) {
        ::SetFocus(running.GetScriptEdit()->GetHwnd());
        modal::TypeText(L"'w");
    };
    dialog.steps = {
        [&](ExprDialog& running) {
            look(running, before);
            // The dialog is moved 40 to the right and 30 down from its current place. SWP_NOSIZE
            // makes the two zeros for the size count for nothing.
            RECT frame{};
            ::GetWindowRect(running.GetHwnd(), &frame);
            ::SetWindowPos(running.GetHwnd(), nullptr, frame.left + 40, frame.top + 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Typing goes on after the move to show that the list is still in use. "whe" fits the
            // same two channels as "w", so the items must not change.
            modal::TypeText(L"he");
        },
        [&](ExprDialog& running) {
            look(running, moved);
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    dialog.DoModal();
    // Front Wheelspeed comes first here although the log has it after Wheel Speed FL, so the list
    // does not follow the order of the channels.
    EXPECT_EQ(before.items, (std::vector<std::wstring>{L"Front Wheelspeed", L"Wheel Speed FL"}));
    EXPECT_EQ(moved.items, before.items);
    // Checks that the edit really moved with the dialog; otherwise a list that stayed behind would
    // still line up with it.
    EXPECT_EQ(moved.edit.left, before.edit.left + 40);
    EXPECT_EQ(moved.edit.top, before.edit.top + 30);
    for (const Seen* seen : {&before, &moved}) {
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(seen->list.left, seen->edit.left);
        EXPECT_EQ(seen->list.top, seen->edit.bottom);
        EXPECT_EQ(seen->list.right, seen->edit.right);
    }
}

// The context menu offers what the selection and the clipboard allow.
TEST_F(MathExprDialogTest, TheContextMenuFollowsTheSelectionAndTheClipboard)
{
    struct States {
        bool cut, copy, paste, remove, selectAll;
    };
    // Builds the function that reads an open menu into the given states. It keeps a reference to
    // them, so they must outlive the answerer that runs it.
    auto readMenu = [](States& states) {
        return [&states] {
            HWND menu = nullptr;
            // #32768 is the window class of Windows popup menus. The wait lasts until the menu is
            // visible as well, since it can be found before it is shown.
            modal::WaitUntil([&] { return (menu = ::FindWindowW(L"#32768", nullptr)) != nullptr && ::IsWindowVisible(menu); });
            HMENU handle = menu ? reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0)) : nullptr;
            // A command the menu does not have also counts as disabled: GetMenuState then returns
            // -1, in which both tested bits are set. Without a menu handle every command is
            // disabled.
            auto enabled = [handle](int command) {
                return handle && !(::GetMenuState(handle, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
            };
            states = {enabled(CExpressionEdit::kCut), enabled(CExpressionEdit::kCopy), enabled(CExpressionEdit::kPaste),
                      enabled(CExpressionEdit::kDelete), enabled(CExpressionEdit::kSelectAll)};
            // TrackContextMenu does not return while the menu is open, so the key that closes it
            // has to come from here, after the states have been read.
            modal::PressKey(VK_ESCAPE);
        };
    };
    States part{}, whole{};
    ExprDialog dialog(nullptr, block, nullptr);
    dialog.script = [&](ExprDialog& running) {
        CExpressionEdit* edit = running.GetScriptEdit();
        edit->SetText(L"'Oil Temp' + 1");
        PutClipboardText(running.GetHwnd(), L"2");
        // Only the first four characters are selected, so there is something to cut and copy while
        // selecting all would still change the selection.
        const CHARRANGE some{0, 4};
        edit->SetSel(some);
        POINT at{10, 10};
        ::ClientToScreen(edit->GetHwnd(), &at);
        {
            // The scope ends the answerer before the clipboard and the selection are changed for
            // the second menu, so each reading belongs to its own state.
            modal::Answerer answer(readMenu(part));
            edit->TrackContextMenu(at);
        }
        PutClipboardText(running.GetHwnd(), L"");
        // An end of -1 stands for the end of the text, so this range covers all of it.
        const CHARRANGE all{0, -1};
        edit->SetSel(all);
        {
            modal::Answerer answer(readMenu(whole));
            edit->TrackContextMenu(at);
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_TRUE(part.cut && part.copy && part.remove && part.selectAll);
    EXPECT_TRUE(part.paste);
    EXPECT_TRUE(whole.cut && whole.copy && whole.remove);
    EXPECT_FALSE(whole.paste);
    // With the whole text already selected there is nothing more to select, so the command is
    // greyed while cut, copy and delete remain available.
    EXPECT_FALSE(whole.selectAll);
}
