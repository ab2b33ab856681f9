#pragma once
// The editor of maths expressions: a rich edit that offers the channel
// names matching an unknown or unterminated quoted name in a list below it,
// shows the information tip (valid units, function help), pastes plain
// text only, takes dropped channels and has a context menu of its own.
// Enter in it starts a new line, so it takes the default-button look off
// the dialog's OK button whenever it gets the focus.

#include <string>
#include <vector>

#include "analysis/maths/ChannelCompletion.h"
#include "analysis/maths/VxlAutoComplete.h"
#include "platform/controls/ToolTipCtrl.h"
#include "platform/window/Menu.h"
#include "ui/controls/VxlRichEdit.h"

class CChannelProfile;
class CDragCursor;

class CExpressionEdit : public CVxlRichEdit {
public:
    // Context menu commands.
    static constexpr int kCut = 128;
    static constexpr int kCopy = 129;
    static constexpr int kPaste = 130;
    static constexpr int kDelete = 131;
    static constexpr int kSelectAll = 132;
    static constexpr int kCompletionHeight = 72;

    CExpressionEdit();
    ~CExpressionEdit() override;

    // The edit, then its completion list, tip and context menu.
    void CreateHwnd() override;

    void SetProfile(CChannelProfile* profile) { m_profile = profile; }
    CChannelProfile* GetProfile() const { return m_profile; }
    // Converts the UTF-8 text to wide and shows it.
    void SetScriptText(const std::string& text);

    // Shows and fills the list for the range when it is not empty, hides it
    // otherwise.
    void ShowCompletion(int start, int end);
    void HideCompletion() { ShowCompletion(0, 0); }
    bool IsCompletionShown() const { return m_completion.IsShown(); }
    CVxlAutoComplete& GetCompletionList() { return m_completion; }
    const CompletionRange& GetCompletionRange() const { return m_range; }

    void ShowTip(const tstring& title, const tstring& text);
    void HideTip();
    bool IsTipShown() const { return m_tipShown; }
    const tstring& GetTipText() const { return m_tipText; }

    // Character formats, one per character of the text: plain, bold (in the
    // automatic colour) or bold red.
    enum TextFormat : unsigned char { kPlain = 0, kBold = 1, kBoldRed = 2 };
    // Gives the text (as the control counts characters) those formats.
    // Every format change makes the control lay its paragraph out again, so
    // only the characters whose format is not known to be right already are
    // formatted: those that differ from the formats last given, after the
    // text's change since then, and those the change inserted.
    void ApplyFormats(const tstring& text, const std::vector<unsigned char>& formats);
    // The text was replaced as a whole: no format is known any more.
    void ForgetFormats() { m_formattedText.clear(); m_formats.clear(); m_formatsKnown = false; }

    void SetText(const tstring& text) override;

    // The context menu's choice of command, or 0; the menu shows at the
    // point (screen coordinates).
    int TrackContextMenu(POINT screen);
    void RunCommand(int command);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    bool OnKeyDown(WPARAM key);
    // True for a character that must not reach the edit.
    bool OnChar(WPARAM character);
    // The context menu at a client point, its choice run.
    void ShowContextMenu(POINT client);
    bool OnCompletionKey(WPARAM key);
    void MoveCompletionSelection(int step);
    void AcceptCompletion();
    // Replaces the range without undo and without telling the owner.
    void ReplaceQuietly(int start, int end, const tstring& text);
    void PastePlain();
    void OfferOkAsPlainButton();
    void OnDragOver(CDragCursor* drag);
    void OnDrop(CDragCursor* drag);
    CChannel* DraggedChannel(CDragCursor* drag);
    void UpdateMenu();
    void FormatRange(int start, int end, unsigned char format);

    CChannelProfile* m_profile = nullptr;   // not owned
    platform::ToolTipCtrl m_tip;            // destroyed with the edit
    CVxlAutoComplete m_completion;
    CompletionRange m_range;
    platform::Menu m_menu;
    bool m_trackingMenu = false;
    bool m_swallowChar = false;   // a key the list took: its character is dropped
    bool m_tipShown = false;
    tstring m_tipText;
    tstring m_tipTitle;
    tstring m_formattedText;                 // the text as last formatted
    std::vector<unsigned char> m_formats;    // its formats
    bool m_formatsKnown = false;
};
