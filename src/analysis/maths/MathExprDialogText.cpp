// The expression editor's work on the expression text: parse and check,
// highlighting, units insertion and the insertion of channels, functions,
// constants and operators.
#include "analysis/maths/MathExprDialog.h"

#include <richedit.h>

#include <cctype>
#include <cstring>
#include <string>

#include "../res/MathsStrings.h"
#include "analysis/maths/ExpressionEdit.h"
#include "analysis/maths/ExpressionVisitors.h"
#include "analysis/maths/FuncListView.h"
#include "channels/views/ChannelView.h"
#include "core/ResourceModules.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/DataSource.h"
#include "data/IDataType.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/SyntaxCheckVisitor.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/parse/MathParseState.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

// Messages of the maths language the editor reacts to.
constexpr int IDS_MATH_UNKNOWN_FUNCTION = 3003;
constexpr int IDS_MATH_ARGUMENT_COUNT = 3004;
constexpr int IDS_MATH_UNKNOWN_CHANNEL = 3006;
constexpr int IDS_MATH_UNKNOWN_CONSTANT = 3007;
constexpr int IDS_MATH_UNKNOWN_NAME = 3008;
constexpr int IDS_MATH_UNTERMINATED_QUOTE = 3009;
constexpr int IDS_MATH_INCOMPLETE_UNITS = 3014;
constexpr int IDS_MATH_MISSING_EXPRESSION = 3015;
constexpr int IDS_MATH_UNKNOWN_UNITS = 3017;
constexpr int IDS_MATH_INCOMPLETE_FUNCTION = 3021;
constexpr int IDS_MATH_MISSING_ARGUMENTS = 3022;
constexpr int IDS_MATH_INCOMPLETE_EXPRESSION = 3023;

// The operator tool bar: action (and label string) id, the operator code of
// the expression language and the text inserted for it; none for the two
// buttons that insert no operator.
constexpr struct {
    int id;
    // Stored as the user value of the action in CreateOperatorActions. The insertion code below
    // finds its entry by id and does not look at this code.
    int op;
    const wchar_t* text;
    bool separatorAfter;
} kOperators[] = {
    {IDS_MATHS_OP_ADD, 4, L"+", false},
    {IDS_MATHS_OP_SUBTRACT, 5, L"-", false},
    {IDS_MATHS_OP_MULTIPLY, 6, L"*", false},
    {IDS_MATHS_OP_DIVIDE, 7, L"/", true},
    {IDS_MATHS_OP_LESS, 13, L"<", false},
    {IDS_MATHS_OP_GREATER, 14, L">", false},
    {IDS_MATHS_OP_LESS_EQUAL, 15, L"<=", false},
    {IDS_MATHS_OP_GREATER_EQUAL, 16, L">=", false},
    {IDS_MATHS_OP_EQUAL, 17, L"==", false},
    {IDS_MATHS_OP_NOT_EQUAL, 18, L"!=", true},
    {IDS_MATHS_OP_AND, 8, L"AND", false},
    {IDS_MATHS_OP_OR, 9, L"OR", false},
    {IDS_MATHS_OP_BIT_AND, 10, L"&", false},
    {IDS_MATHS_OP_BIT_OR, 11, L"|", true},
    {IDS_MATHS_OP_PARENTHESES, 0, nullptr, false},
    {IDS_MATHS_OP_UNITS, 0, nullptr, false},
};

// The text of the first units in square brackets that stand where a value
// belongs (at the start, after an operator, an opening parenthesis or a
// comma): a channel's name written in brackets. Empty when there is none.
std::string UnitsInPlaceOfValue(const std::string& script)
{
    constexpr char kBeforeValue[] = "+-*/^(,<>=!&|~";
    char before = 0;   // the last character outside blanks
    // In "'Speed' [km/h]" the bracket follows a closing quote, so it holds units and the result is
    // empty. In "2 * [Speed]" the last character before the bracket is the asterisk, so the result
    // is "Speed".
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '\'' || c == '"' || c == '[') {
            // Quoted text is jumped over whole, so an operator or bracket inside a name is not
            // mistaken for part of the expression. Without a closing mark the rest of the text
            // cannot be divided up, and the search gives up.
            const size_t close = script.find(c == '[' ? ']' : c, i + 1);
            if (close == std::string::npos) return {};
            if (c == '[' && (before == 0 || std::strchr(kBeforeValue, before)))
                return script.substr(i + 1, close - i - 1);
            // The loop's increment then steps past the closing mark. That mark counts as the end
            // of a value, so a bracket right after it is read as units.
            i = close;
            before = script[close];
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            // Blanks leave the remembered character alone, so "a + [b]" still sees the plus sign
            // before the bracket.
            before = c;
        }
    }
    return {};
}

// The parser's errors where a value was looked for and not found.
bool IsMissingValueError(int code)
{
    return code == IDS_MATH_INCOMPLETE_EXPRESSION || code == IDS_MATH_MISSING_EXPRESSION;
}

// The errors whose text is marked in the expression.
bool IsMarkedError(int code)
{
    // Argument count, missing arguments and incomplete units are left out: ParseAndCheck explains
    // those in a tip, and Highlight colours nothing red for them. Unknown units get both the tip
    // and the mark.
    switch (code) {
    case IDS_MATH_UNKNOWN_NAME:
    case IDS_MATH_UNKNOWN_CHANNEL:
    case IDS_MATH_UNKNOWN_CONSTANT:
    case IDS_MATH_UNTERMINATED_QUOTE:
    case IDS_MATH_UNKNOWN_UNITS:
    case IDS_MATH_INCOMPLETE_FUNCTION:
    case IDS_MATH_UNKNOWN_FUNCTION: return true;
    default: return false;
    }
}

// Labels may hold two lines, of which the second serves as the tool tip: "Add\nInsert a plus sign"
// gives "Insert a plus sign". A label of one line gives an empty text.
tstring SecondLine(const tstring& label)
{
    const size_t end = label.find(L'\n');
    return end == tstring::npos ? tstring() : label.substr(end + 1);
}

// The text as stored: UTF-8 with line feeds only.
std::string StoredText(const tstring& shown)
{
    std::string text = ToUtf8(shown);
    std::string stored;
    stored.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The return of a pair is dropped and its line feed copied on the next round, while a lone
        // return becomes a line feed: "a\r\nb\rc" is stored as "a\nb\nc". Working on bytes is
        // possible because neither character occurs inside a longer UTF-8 sequence.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        stored += text[i] == '\r' ? '\n' : text[i];
    }
    return stored;
}

} // namespace

// Has to run before CreateToolBar, which looks the actions up by id and reads their labels without
// testing for null.
void CMathExprDialog::CreateOperatorActions()
{
    for (const auto& entry : kOperators) {
        CVxlAction* action = GetActions()->AddAction(entry.id, -1, 0);
        action->SetUserValue(entry.op);
        action->OnExecute.SetOwned(MakeActionEvent(this, &CMathExprDialog::OnAction));
    }
    // Both start disabled. OnSelectionChanged enables the parentheses once text is selected, and
    // UpdateUnitsAction the units once there is a place to insert some.
    GetActions()->FindAction(kParenthesesAction)->SetEnabled(false);
    GetActions()->FindAction(kUnitsAction)->SetEnabled(false);
}

void CMathExprDialog::CreateToolBar()
{
    // A second call finds the buttons in place and adds no duplicates.
    if (!m_toolBar || m_toolBar->GetButtonCount() > 0) return;
    for (const auto& entry : kOperators) {
        CVxlAction* action = GetActions()->FindAction(entry.id);
        auto button = std::make_unique<CVxlToolBarButton>(action, false, entry.separatorAfter);
        button->SetToolTip(SecondLine(action->GetLabel()).c_str());
        m_toolBar->AddButton(std::move(button));
    }
}

int CMathExprDialog::OnAction(CVxlAction* action)
{
    // The result is 0 only for a null action. An id other than the two named here is looked up in
    // the operator table by InsertOperator.
    if (!action) return 0;
    switch (action->GetId()) {
    case kParenthesesAction: WrapSelection(); break;
    case kUnitsAction: OnInsertUnits(); break;
    default: InsertOperator(action->GetId()); break;
    }
    return 1;
}

// Parse and check

void CMathExprDialog::SetError(int code, int start, int length, const tstring& message)
{
    // Start and length count bytes of the UTF-8 text in m_script, not characters of the edit
    // control; Highlight converts them. Code 0 stands for no error.
    m_errorCode = code;
    m_errorStart = start;
    m_errorLength = length;
    m_errorMessage = message;
}

// Works in two stages: the parser builds the tree, then a visitor checks its names, units and
// types. True means that both passed. A parse that gives neither error nor tree also counts as
// passed. The tree is replaced even when an error is found, so m_tree never belongs to an earlier
// text after this call.
bool CMathExprDialog::ParseAndCheck()
{
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    CDataBlock* data = m_block ? m_block->GetDataBlock() : nullptr;
    MathParseOutcome outcome = ParseMathScript(m_script.c_str(), profile, data);
    m_tree = std::move(outcome.tree);
    if (outcome.errorId != 0) {
        SetError(outcome.errorId, outcome.position, outcome.length, outcome.errorText);
        if (m_scriptEdit) {
            // The message stays the parser's; the tip says what brackets are for.
            const std::string misplaced =
                IsMissingValueError(outcome.errorId) ? UnitsInPlaceOfValue(m_script) : std::string();
            // The most specific help wins: a hint on units first, then the help of the function,
            // then the note on brackets used for a name. For other errors an old tip is taken
            // away, since it would describe a different problem.
            if (outcome.errorId == IDS_MATH_INCOMPLETE_UNITS)
                m_scriptEdit->ShowTip(LoadResourceString(IDS_MATHS_EXPR_VALID_UNITS), outcome.unitsHint);
            else if (outcome.errorId == IDS_MATH_MISSING_ARGUMENTS && !outcome.functionHelp.empty())
                m_scriptEdit->ShowTip(LoadResourceString(IDS_MATHS_EXPR_FUNCTION_INFO), outcome.functionHelp);
            else if (!misplaced.empty())
                m_scriptEdit->ShowTip(outcome.errorText,
                                      FormatResourceString(IDS_MATHS_EXPR_UNITS_FOR_NAME, FromUtf8(misplaced).c_str()));
            else
                m_scriptEdit->HideTip();
        }
        if (m_status) m_status->SetText(m_errorMessage);
        return false;
    }
    if (m_tree) {
        CDataSource* source = profile ? profile->GetActiveDataSource() : nullptr;
        CSyntaxCheckVisitor checker(source ? source->GetLayer(tstring()) : nullptr, profile, data);
        m_tree->Accept(checker);
        std::unique_ptr<CMathNode> typed;
        // The expression as a whole has to yield the float type. The typed tree is needed for this
        // call only and is dropped at the end of the block; m_tree stays as parsed, with the nodes
        // that highlighting and units insertion visit.
        if (const int error = checker.GetResult(kFloatTypeName, typed); error != 0) {
            SetError(error, checker.GetErrorPosition(), checker.GetErrorLength(), checker.GetErrorText());
            const bool tipped = error == IDS_MATH_UNKNOWN_UNITS || error == IDS_MATH_ARGUMENT_COUNT;
            if (m_scriptEdit) {
                // The tip has to be shown before the message is replaced below: it carries the
                // detailed text, while the status line gets only the short resource string.
                if (tipped) m_scriptEdit->ShowTip(LoadResourceString(error), m_errorMessage);
                else m_scriptEdit->HideTip();
            }
            if (tipped) m_errorMessage = LoadResourceString(error);
            if (m_status) m_status->SetText(m_errorMessage);
            return false;
        }
        // Set only when a tree has passed the check. After an error, or for a text without a tree,
        // the flags keep their previous value.
        m_itemFlags = checker.IsRangeDependent() ? 1 : 0;
    }
    SetError(0, 0, 0, tstring());
    // A tip about an error the text no longer has would mislead.
    if (m_scriptEdit) m_scriptEdit->HideTip();
    if (m_status) m_status->SetText(LoadResourceString(IDS_MATHS_OK));
    return true;
}

void CMathExprDialog::ReadText()
{
    if (m_scriptEdit) m_script = StoredText(m_scriptEdit->GetText());
}

// The order matters: the check needs the text just read, and both highlighting and the units
// action use the tree and error code it leaves behind. While m_updating is set, the change comes
// from the dialog itself and is ignored, which keeps Highlight from calling itself again through
// this handler.
int CMathExprDialog::OnTextChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_updating) return 0;
    ReadText();
    ParseAndCheck();
    Highlight();
    UpdateUnitsAction();
    return 0;
}

int CMathExprDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_scriptEdit || !m_scriptEdit->GetHwnd()) return 0;
    CHARRANGE selection{};
    m_scriptEdit->GetSel(selection);
    if (CVxlAction* action = GetActions()->FindAction(kParenthesesAction)) action->SetEnabled(selection.cpMax > selection.cpMin);
    return 0;
}

// Highlighting

void CMathExprDialog::Highlight()
{
    if (!m_scriptEdit || !m_scriptEdit->GetHwnd()) return;
    // The old value is put back at the end rather than false, so a caller that has set the guard
    // itself still has it afterwards.
    const bool updating = m_updating;
    m_updating = true;
    m_scriptEdit->SetRedraw(false);
    // Formatting moves the selection: nobody needs to hear of it.
    const DWORD events = m_scriptEdit->GetEventMask();
    m_scriptEdit->SetEventMask(0);
    CHARRANGE selection{};
    m_scriptEdit->GetSel(selection);
    const tstring text = FromUtf8(m_script);
    // One format for each wide character of the shown text, so an index here is also a position in
    // the control.
    std::vector<unsigned char> formats(text.size(), CExpressionEdit::kPlain);
    int completionStart = 0, completionEnd = 0;
    if (IsMarkedError(m_errorCode)) {
        // Error positions count UTF-8 bytes: an "é" before the error takes two bytes but one wide
        // character, so the raw offset would mark text too far to the right. The end is cut to the
        // text's length, which keeps the loop inside the vector.
        const int start = WideOffsetOf(m_script, m_errorStart);
        const int end = std::min(WideOffsetOf(m_script, m_errorStart + m_errorLength), static_cast<int>(text.size()));
        for (int i = start; i < end; ++i) formats[static_cast<size_t>(i)] = CExpressionEdit::kBoldRed;
        if (m_errorCode == IDS_MATH_UNKNOWN_NAME) {
            // The first and last marked characters are left out of the range to complete, so a
            // mark from 4 to 10 completes 5 to 9. An unterminated quote has no closing mark, so
            // there only the first is left out: 4 to 10 completes 5 to 10. For other errors both
            // ends stay 0.
            completionStart = start + 1;
            completionEnd = end - 1;
        } else if (m_errorCode == IDS_MATH_UNTERMINATED_QUOTE) {
            completionStart = start + 1;
            completionEnd = end;
        }
    }
    if (m_tree) {
        CSyntaxHilightVisitor bold(formats, m_script);
        m_tree->Accept(bold);
    }
    m_scriptEdit->ApplyFormats(text, formats);
    // A list that stays is filled again in place: hiding and showing a
    // popup costs more than a frame.
    m_scriptEdit->ShowCompletion(completionStart, completionEnd);
    // Restored while events are still off, so the user's selection returns without a notice to
    // OnSelectionChanged.
    m_scriptEdit->SetSel(selection);
    m_scriptEdit->SetEventMask(events);
    m_scriptEdit->SetRedraw(true);
    // Turning redraw on again does not paint what changed in the meantime; the control has to be
    // invalidated for that.
    m_scriptEdit->Invalidate();
    ::SetFocus(m_scriptEdit->GetHwnd());
    m_updating = updating;
}

// Units

void CMathExprDialog::UpdateUnitsAction()
{
    CVxlAction* action = GetActions()->FindAction(kUnitsAction);
    if (!action) return;
    if (m_errorCode != 0 || !m_tree) {
        action->SetEnabled(false);
        return;
    }
    // The visitor writes the units into the string it is given. A trial run on a copy shows
    // whether there is anything to insert and leaves the real text alone.
    std::string copy = m_script;
    CInsertUnitsVisitor units(copy);
    m_tree->Accept(units);
    action->SetEnabled(units.GetInserted() > 0);
}

// Inserts at most one unit, straight into m_script. The tree still describes the text before the
// insertion, so the caller has to parse again before the next call.
bool CMathExprDialog::InsertOneUnit()
{
    if (!m_tree) return false;
    const bool updating = m_updating;
    m_updating = true;
    const std::string before = m_script;
    CInsertUnitsVisitor units(m_script);
    m_tree->Accept(units);
    const bool inserted = units.GetInserted() > 0;
    if (inserted && m_scriptEdit && m_scriptEdit->GetHwnd()) {
        CHARRANGE selection{};
        m_scriptEdit->GetSel(selection);
        // The visitor reports bytes, while the selection counts wide characters. Both ends are
        // converted, and the length is their difference.
        const int at = WideOffsetOf(m_script, units.GetPosition());
        const int length = WideOffsetOf(m_script, units.GetPosition() + units.GetInserted()) - at;
        m_scriptEdit->SetScriptText(m_script);
        // Keeps the same text selected. With 4 characters inserted at 5, a selection of 7 to 9
        // moves to 11 to 13, one of 3 to 8 grows to 3 to 12, and one that ends at or before 5
        // stays, unless it is a caret at 5, which moves to 9.
        if (selection.cpMin >= at) {
            selection.cpMin += length;
            selection.cpMax += length;
        } else if (at < selection.cpMax && selection.cpMax > selection.cpMin) {
            selection.cpMax += length;
        }
        m_scriptEdit->SetSel(selection);
    }
    m_updating = updating;
    return inserted;
}

void CMathExprDialog::OnInsertUnits()
{
    bool any = false;
    // Each round works on a freshly parsed tree. The loop ends when no place is left or when the
    // new text fails the check. The text handler ignores these changes because of m_updating, so
    // parsing and highlighting are done here.
    while (InsertOneUnit()) {
        any = true;
        if (!ParseAndCheck()) break;
    }
    if (any) Highlight();
    if (CVxlAction* action = GetActions()->FindAction(kUnitsAction)) action->SetEnabled(false);
}

// Insertion

void CMathExprDialog::InsertText(const tstring& text)
{
    // Changes the control only; m_script follows when ReadText next runs.
    if (m_scriptEdit) m_scriptEdit->ReplaceSel(text, true);
}

void CMathExprDialog::InsertChannel(CChannel* channel)
{
    // Without a channel nothing is inserted, but the focus still returns to the expression.
    if (channel) InsertText(ChannelReferenceText(channel));
    if (HWND edit = ScriptHwnd()) FocusControl(edit);
}

void CMathExprDialog::InsertSelectedConstant()
{
    const int row = m_constants && m_constants->GetHwnd() ? m_constants->GetNextItem(-1, LVNI_SELECTED) : -1;
    auto* constant = row >= 0 ? reinterpret_cast<CMathConstant*>(m_constants->GetItemData(row)) : nullptr;
    if (!constant) return;
    // A constant named g with the unit m/s gives "'g' [m/s]": the quotes enclose the name and the
    // brackets its unit.
    InsertText(L"'" + FromUtf8(constant->GetName()) + L"' [" + FromUtf8(constant->GetUnit()) + L"]");
    if (HWND edit = ScriptHwnd()) FocusControl(edit);
}

void CMathExprDialog::InsertSelectedFunction()
{
    CMathFunctionDesc* function = m_functions ? m_functions->GetSelectedFunction() : nullptr;
    if (!function || !m_scriptEdit) return;
    InsertText(FromUtf8(function->GetName()) + L"()");
    CHARRANGE selection{};
    m_scriptEdit->GetSel(selection);
    // After the insertion the caret stands behind the closing parenthesis. One step back puts it
    // where the arguments go: "sin()" typed at 0 ends at 5, and the caret moves to 4.
    const CHARRANGE between{selection.cpMax - 1, selection.cpMax - 1};
    m_scriptEdit->SetSel(between);
}

void CMathExprDialog::InsertOperator(int actionId)
{
    for (const auto& entry : kOperators) {
        if (entry.id != actionId || !entry.text) continue;
        // The blanks keep a word operator apart from its neighbours: without them "a" AND "b"
        // would run together as "aANDb".
        InsertText(L" " + tstring(entry.text) + L" ");
        return;
    }
}

void CMathExprDialog::WrapSelection()
{
    if (!m_scriptEdit || !m_scriptEdit->GetHwnd()) return;
    // The selection is read first because the insertion replaces it: "a + b" becomes "(a + b)".
    // With nothing selected the text is left alone.
    const tstring selected = m_scriptEdit->GetSelText();
    if (selected.empty()) return;
    InsertText(L"(" + selected + L")");
}

int CMathExprDialog::OnChannelActivated(INT_PTR, INT_PTR, INT_PTR channel)
{
    InsertChannel(reinterpret_cast<CChannel*>(channel));
    return 0;
}

int CMathExprDialog::OnInsertChannelClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // With no list or no selected channel, null is passed on, which InsertChannel accepts.
    InsertChannel(m_channels ? m_channels->GetSelectedChannel() : nullptr);
    return 0;
}

int CMathExprDialog::OnInsertFunctionClicked(INT_PTR, INT_PTR, INT_PTR)
{
    InsertSelectedFunction();
    return 0;
}

int CMathExprDialog::OnInsertConstantClicked(INT_PTR, INT_PTR, INT_PTR)
{
    InsertSelectedConstant();
    return 0;
}
