// The constant editor: what it refuses on OK, what its boxes let the user
// type and paste, and the constants added and renamed through it from the
// maths dialog.
#include <gtest/gtest.h>

#include "MathsTestSession.h"
#include "DialogTestWindows.h"
#include "LdTestUnits.h"
#include "ModalDialogs.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/DataTypeRegistry.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlTree.h"
#include "ui/units/UnitsCombo.h"

namespace {

using ConstDialog = Scripted<CMathConstDialog>;

// Replaces whatever the clipboard held with the text, so a later Ctrl+V pastes exactly this. Once
// SetClipboardData has taken the block the system owns it, which is why it is not freed here.
void PutTextOnClipboard(const std::wstring& text)
{
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    // The clipboard takes movable memory. The size counts the terminating null that CF_UNICODETEXT
    // needs: "42" takes three wchar_t.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(::GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_UNICODETEXT, block);
    ::CloseClipboard();
}

class MathConstDialogTest : public MathsTestSession {};

} // namespace

TEST_F(MathConstDialogTest, OkRefusesMissingOrIllegalNamesAndValuesThatDoNotRead)
{
    // The rows run in order through one open dialog, so the accepted row has to come last: its
    // texts are still in the boxes when OK closes the dialog, and the getters are checked against
    // them.
    const struct {
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* message;   // none: accepted
    } cases[] = {
        {L"", L"1", L"No constant name was specified"},
        {L"1abc", L"1", L"The constant name contains illegal characters"},
        {L"a.b", L"1", L"The constant name contains illegal characters"},
        {L"Gear", L"", L"No value was entered"},
        {L"Gear", L"-", L"The value is not valid"},
        {L"Gear", L"1-2", L"The value has invalid character(s) at the end."},
        {L"_my ratio 2", L"1.5", nullptr},
    };
    ConstDialog dialog(nullptr, profile);
    std::vector<std::wstring> shown;
    std::vector<bool> accepted;
    std::wstring initialName = L"?", initialValue = L"?", initialUnit = L"?";
    dialog.script = [&](ConstDialog& running) {
        // Read before the first row overwrites the boxes, to record what a new constant starts
        // with.
        initialName = running.GetNameEdit()->GetText();
        initialValue = running.GetValueEdit()->GetText();
        initialUnit = running.GetUnit() ? FromUtf8(running.GetUnit()->GetSymbol()) : L"<none>";
        for (const auto& c : cases) {
            running.GetNameEdit()->SetText(c.name);
            running.GetValueEdit()->SetText(c.value);
            std::wstring text;
            if (c.message) {
                // ValidateChanges does not return while its message box is open, so the answerer
                // has to be waiting before the call.
                modal::Answerer answer([&] { text = modal::AnswerMessageBox(L"Error", IDOK); });
                accepted.push_back(running.ValidateChanges());
            } else {
                // No box is expected here, so text stays empty and matches the L"" that the check
                // below uses for an accepted row.
                accepted.push_back(running.ValidateChanges());
            }
            shown.push_back(text);
        }
        // Posted, not sent, so the script returns before the dialog handles OK.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(initialName, L"");
    EXPECT_EQ(initialValue, L"");
    // A new constant starts with the unit of the empty symbol.
    EXPECT_EQ(initialUnit, L"");
    // Stops the test if the script did not get through the rows; with nothing shown, the loop
    // below would pass without checking anything.
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(cases[i].name + std::wstring(L" = ") + cases[i].value);
        EXPECT_EQ(shown[i], cases[i].message ? cases[i].message : L"");
        EXPECT_EQ(accepted[i], cases[i].message == nullptr);
    }
    EXPECT_EQ(dialog.GetName(), "_my ratio 2");
    EXPECT_EQ(dialog.GetValueText(), "1.5");
    EXPECT_STREQ(dialog.GetDataType(), "Vexlo.Float");
}

// Typed by real keys: a second "." and letters never reach Value, a "$"
// never reaches Name; a paste with a letter leaves Value as it was, a paste
// of digits stays.
TEST_F(MathConstDialogTest, TheBoxesTakeOnlyTheirCharactersTypedOrPasted)
{
    ConstDialog dialog(nullptr, profile);
    std::wstring typedValue, typedName, afterBadPaste, afterGoodPaste;
    dialog.script = [](ConstDialog& running) {
        PutTextOnClipboard(L"42");
        modal::Click(running.GetValueEdit()->GetHwnd());
        modal::PressKey('V', VK_CONTROL);
    };
    // Each step reads what the keys of the one before left in the box, then sends its own. Reading
    // in the same step would come before the dialog had handled those keys.
    dialog.steps = {
        [&](ConstDialog& running) {
            afterGoodPaste = running.GetValueEdit()->GetText();
            // Emptied so that the pasted 42 does not mix with the typing: "1.5.2a" then loses its
            // second point and its letter and leaves 1.52.
            running.GetValueEdit()->SetText(L"");
            modal::TypeText(L"1.5.2a");
        },
        [&](ConstDialog& running) {
            typedValue = running.GetValueEdit()->GetText();
            PutTextOnClipboard(L"12a");
            // With the caret at the end and nothing selected, a paste that merely dropped the
            // letter would give 1.5212, so an unchanged 1.52 shows the whole paste was refused.
            modal::PressKey(VK_END);
            modal::PressKey('V', VK_CONTROL);
        },
        [&](ConstDialog& running) {
            afterBadPaste = running.GetValueEdit()->GetText();
            modal::Click(running.GetNameEdit()->GetHwnd());
            modal::TypeText(L"x$y");
        },
        [&](ConstDialog& running) {
            typedName = running.GetNameEdit()->GetText();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(typedValue, L"1.52");
    EXPECT_EQ(typedName, L"xy");
    EXPECT_EQ(afterBadPaste, L"1.52");
    EXPECT_EQ(afterGoodPaste, L"42");
}

// From the maths dialog: Add Constant makes a constant of the block, a
// taken name is refused with its box; Edit renames, and refuses a name in
// use.
TEST_F(MathConstDialogTest, TheMathsDialogAddsAndRenamesConstantsThroughTheEditor)
{
    auto item = std::make_unique<CSessionChannelProfile::CMathItem>(fixture.session->GetMathsFolder() + L"\\K.xml");
    // The pointer is still good after the item is moved into the profile, since the move hands
    // over ownership and leaves the object where it is.
    CMathBlock* block = item->GetMathBlock();
    block->GetConstants().AddConstant(std::make_unique<CMathConstant>("PI", "3.14159265", "Vexlo.Float", ""));
    ASSERT_TRUE(item->Save());
    profile->AddItem(std::move(item));

    Scripted<CMathsDialog> dialog;
    dialog.SetChannelProfile(profile);
    dialog.SetMathsFolder(fixture.session->GetMathsFolder());
    std::vector<std::wstring> boxes;
    bool addEnabled = false;
    // Fills in the constant editor from the answering thread; a null value leaves the value box as
    // it was. OK is posted because a refusal may open a message box, and a sent message would hold
    // up the very thread that has to answer it.
    auto answerEditor = [&](const wchar_t* name, const wchar_t* value) {
        HWND editor = modal::WaitForDialog(L"Math Constant Properties");
        if (!editor) return;
        HWND nameBox = ::FindWindowExW(editor, nullptr, L"VxlEdit", nullptr);
        // The search goes on after the name box, so it finds the next edit box among the editor's
        // children.
        HWND valueBox = ::FindWindowExW(editor, nameBox, L"VxlEdit", nullptr);
        ::SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
        if (value) ::SendMessageW(valueBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
        ::PostMessageW(editor, WM_COMMAND, IDOK, 0);
    };
    dialog.script = [&](Scripted<CMathsDialog>& running) {
        HWND tree = running.GetTree()->GetHwnd();
        HTREEITEM node = TreeView_GetChild(tree, TreeView_GetRoot(tree));
        // Finds the tree node by the block stored as its item data, as other nodes may stand
        // beside it under the root.
        while (node && reinterpret_cast<CMathBlock*>(running.GetTree()->GetItemData(node)) != block)
            node = TreeView_GetNextSibling(tree, node);
        TreeView_SelectItem(tree, node);
        addEnabled = ::IsWindowEnabled(running.GetButton("ConstAdd")->GetHwnd()) != FALSE;
        {
            modal::Answerer answer([&] { answerEditor(L"Ratio", L"2.5"); });
            modal::Click(running.GetButton("ConstAdd")->GetHwnd());
        }
        {
            // The block holds "PI", so refusing "pi" shows that names are compared without regard
            // to case.
            modal::Answerer answer([&] {
                answerEditor(L"pi", L"3");
                boxes.push_back(modal::AnswerMessageBox(L"Error", IDOK));
            });
            modal::Click(running.GetButton("ConstAdd")->GetHwnd());
        }
        // Rename Ratio to a taken name, then to a free one.
        running.GetList()->SelectItem(static_cast<int>(::SendMessageW(running.GetList()->GetHwnd(), LVM_GETITEMCOUNT, 0, 0)) - 1);
        // Ratio was added last, so it is the last row selected above. The refused PI leaves it as
        // it was, and the second pass renames the same constant to Gain.
        for (const wchar_t* name : {L"PI", L"Gain"}) {
            modal::Answerer answer([&, name] {
                answerEditor(name, nullptr);
                if (std::wstring(name) == L"PI") boxes.push_back(modal::AnswerMessageBox(L"Error", IDOK));
            });
            running.EditItem();
        }
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(addEnabled);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"Couldn't add the constant, possibly the name is already in use",
                                                L"Couldn't rename the constant, the name is already in use"}));
    // Gain with the value 2.5 is the former Ratio. A count of two, PI and Gain, shows that the
    // refused "pi" added nothing and that the rename left no Ratio behind.
    CMathConstant* gain = block->GetConstants().FindConstant("Gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetValue(), "2.5");
    EXPECT_EQ(block->GetConstants().GetCount(), 2u);
    // The file was first saved with PI alone, so finding Gain in it proves that the dialog's
    // changes were written back.
    const std::string file = ReadBytes(fixture.session->GetMathsFolder() + L"\\K.xml");
    EXPECT_NE(file.find("Gain"), std::string::npos) << file;
}
