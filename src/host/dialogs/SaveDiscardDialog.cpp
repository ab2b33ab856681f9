/*
 * Builds a question box in code and turns the way it ended into a choice about closing a project.
 * The panels form a grid: icon and message side by side, and under them a bar holding the row of
 * buttons. Each button's handler closes the dialog with its own code, which comes back from
 * DoModal and is mapped to the choice. Both question functions share this path and differ in
 * caption, text, labels and whether Cancel is optional.
 */
#include "host/dialogs/SaveDiscardDialog.h"

#include "../res/ProjectStrings.h"
#include "host/mainframe/MainFrameResources.h"
#include "core/tstring.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace {

constexpr int kCancelLabel = 12;

// The row owns the button once it is added, so the returned pointer is for attaching handlers and
// must not be deleted by the caller.
CVxlButton* AddButton(CVxlPanel* row, int labelId, int column)
{
    auto* button = new CVxlButton;
    button->m_label = labelId;
    button->m_x = column;
    row->AddChild(button);
    return button;
}

} // namespace

CSaveDiscardDialog::CSaveDiscardDialog(bool withCancel) : m_icon(new CVxlStatic), m_message(new CVxlStatic)
{
    CVxlPanel* root = GetRootPanel();
    m_icon->m_defaultCX = ::GetSystemMetrics(SM_CXICON);
    m_icon->m_defaultCY = ::GetSystemMetrics(SM_CYICON);
    m_icon->m_icon.SetIcon(::LoadIconW(nullptr, IDI_WARNING));   // shared system icon
    root->AddChild(m_icon);

    m_message->m_x = 1;
    m_message->m_alignX = 3;
    m_message->m_alignY = 2;
    m_message->m_stretchX = 1;
    m_message->m_stretchY = 1;
    root->AddChild(m_message);

    auto* bar = new CVxlPanel;
    bar->m_y = 1;
    // Two columns, so that the bar runs under both the icon and the message, which sits in column
    // 1.
    bar->m_spanX = 2;
    bar->m_alignX = 3;
    bar->m_stretchX = 1;
    root->AddChild(bar);
    auto* row = new CVxlPanel;
    row->m_x = 1;
    row->m_alignX = 1;
    row->m_stretchX = 1;
    bar->AddChild(row);

    m_save = AddButton(row, IDS_BUTTON_SAVE, 0);
    m_save->ClickEvent.AppendHandler(MakeEventHandler(this, &CSaveDiscardDialog::OnSave));
    m_discard = AddButton(row, IDS_BUTTON_DISCARD, 1);
    m_discard->ClickEvent.AppendHandler(MakeEventHandler(this, &CSaveDiscardDialog::OnDiscard));
    // Without this branch m_cancel stays null, so users of GetCancelButton must test for it.
    if (withCancel) {
        m_cancel = AddButton(row, kCancelLabel, 2);
        m_cancel->ClickEvent.AppendHandler(MakeEventHandler(this, &CSaveDiscardDialog::OnCancelClicked));
    }
}

void CSaveDiscardDialog::SetMessage(const wchar_t* text)
{
    m_message->SetLabel(text);
}

void CSaveDiscardDialog::SetSaveLabel(int labelId)
{
    m_save->m_label = labelId;
}

int CSaveDiscardDialog::OnSave(INT_PTR, INT_PTR, INT_PTR)
{
    CloseDialog(kSave);
    return 0;
}

int CSaveDiscardDialog::OnDiscard(INT_PTR, INT_PTR, INT_PTR)
{
    CloseDialog(kDiscard);
    return 0;
}

int CSaveDiscardDialog::OnCancelClicked(INT_PTR, INT_PTR, INT_PTR)
{
    CloseDialog(kCancel);
    return 0;
}

namespace {

// Escape and the close box end every dialog with 2; without a Cancel button
// that must not throw the user's changes away.
ProjectCloseChoice ChoiceOf(int ended)
{
    switch (ended) {
    case CSaveDiscardDialog::kSave:
        return ProjectCloseChoice::Save;
    case CSaveDiscardDialog::kDiscard:
        return ProjectCloseChoice::Discard;
    // Takes kCancel and every code not listed above, so an unexpected value never discards
    // changes: 7 gives Discard, while 2 or 0 gives KeepOpen.
    default:
        return ProjectCloseChoice::KeepOpen;
    }
}

} // namespace

ProjectCloseChoice AskHowToCloseProject(HWND owner, bool saveOnExit, bool withCancel)
{
    // Returns before a dialog exists, so owner and withCancel play no part when saving on exit.
    if (saveOnExit) return ProjectCloseChoice::Save;
    CSaveDiscardDialog question(withCancel);
    question.m_label = IDS_SAVE_WORKSHEETS_CAPTION;
    // The loaded string is a temporary that ends with this statement; its pointer is valid only
    // during the SetMessage call.
    question.SetMessage(tstring().LoadFromResource(IDS_SAVE_WORKSHEETS_QUESTION).c_str());
    return ChoiceOf(question.DoModal(owner));
}

// Shows the dialog once and returns the choice; it saves nothing itself, so another attempt, and
// another question if that fails too, is up to the caller.
ProjectCloseChoice AskAfterFailedSave(HWND owner, const tstring& error)
{
    CSaveDiscardDialog question(true);
    question.m_label = IDS_SAVE_PROJECT_CAPTION;
    question.SetSaveLabel(IDS_BUTTON_SAVE_AGAIN);
    tstring text;
    text.FormatResource(IDS_SAVE_FAILED_QUESTION, error.c_str());
    question.SetMessage(text.c_str());
    return ChoiceOf(question.DoModal(owner));
}
