#pragma once
// The modal dialog in which the user picks one channel, or several, of the
// active data source of a channel profile: a channel view under an optional
// line naming the filter in force. The presentation (tree or list, and its
// order) is remembered in the preferences "ChannelSelectView" and
// "ChannelSelectSort", the search text for the process; a double click or
// Enter on a channel is OK, and OK with nothing selected takes the one
// channel a search left; OK with no channel at all is refused with a word
// why.
//
// Callers make it on the stack, set the profile (and a filter and a channel
// to preselect), run it and, after OK (1), read the selection.

#include <vector>

#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CChannelFilter;
class CChannelProfile;
class CChannelView;
class CVxlView;

class CChannelSelectDialog : public CVxlOkCancelDialog {
public:
    explicit CChannelSelectDialog(bool multiple);

    CChannelProfile* GetChannelProfile() const { return m_profile; }
    void SetChannelProfile(CChannelProfile* profile) { m_profile = profile; }
    // Not owned; it must outlive the dialog.
    CChannelFilter* GetChannelFilter() const;
    void SetChannelFilter(CChannelFilter* filter);
    // The channel to preselect.
    void SetSelectedChannel(CChannel* channel);
    // The one channel chosen; null when none or several were.
    CChannel* GetSelectedChannel() const;
    // The channels chosen; their count.
    int GetSelectedChannels(std::vector<CChannel*>& channels) const;
    tstring GetSearchText();
    void SetSearchText(const tstring& text);
    CChannelView* GetChannelView() const { return m_view; }

    bool OnInitDialog() override;
    bool OnOK() override;
    void OnCancel() override;
    // OK with no channel to hand back says so, and the dialog stays.
    bool ValidateChanges() override;
    void ApplyChanges() override;

    // The search text the next dialog of the process starts with.
    static const tstring& GetLastSearchText();
    // The library's finalisation.
    static void FreeLastSearchText();

private:
    void Remember();
    int OnChannelActivated(INT_PTR, INT_PTR, INT_PTR);

    CChannelProfile* m_profile = nullptr;   // not owned
    std::vector<CChannel*> m_selection;
    CVxlView* m_outer;                      // owned by the root panel
    CChannelView* m_view;                   // owned by the outer view
};
