#pragma once
// The box with which dialogs and property pages name one channel: a
// read-only box showing the chosen channel, a button that opens the channel
// select dialog and a "Properties..." button that opens the channel's
// descriptor properties. The box is not typed into. The control keeps the
// name even when no channel of that name is in the current data (showing it
// marked "(Unavailable)"), follows the channel it found (its text follows
// the channel's changes) and forgets it when it goes away. Layouts create it
// as "CChannelEditText".

#include "core/TextConversion.h"
#include "core/notifier/Notifier.h"
#include "ui/window/Event.h"
#include "ui/window/VxlPanel.h"

class CChannel;
class CChannelFilter;
class CChannelProfile;
class CVxlBitmapButton;
class CVxlButton;
class CVxlEdit;

class CChannelEditText : public CVxlPanel, public IObserver {
public:
    CChannelEditText();
    ~CChannelEditText() override;

    CChannelProfile* GetChannelProfile() const { return m_profile; }
    // Resolves the name in the profile again.
    void SetChannelProfile(CChannelProfile* profile);
    void RefreshProfile() { SetChannelProfile(m_profile); }
    // Null when the name does not resolve.
    CChannel* GetChannel() const { return m_channel; }
    // The channel, its profile and its name; a null channel changes nothing.
    void SetChannel(CChannel* channel);
    const CQualifiedName& GetChannelName() const { return m_name; }
    // Resolved in the profile; the same name again changes nothing.
    void SetChannelName(const CQualifiedName& name);
    // Offered to the select dialog; not owned.
    CChannelFilter* GetChannelFilter() const { return m_filter; }
    void SetChannelFilter(CChannelFilter* filter) { m_filter = filter; }
    bool GetNoBrowse() const { return m_noBrowse; }
    void SetNoBrowse(bool noBrowse);
    // The channel select dialog over the control; OK sets its channel.
    void Browse();

    void OnEnabledChanged() override;
    // IObserver: the channel's changes and its going away.
    void OnNotify(ISubject* subject, DWORD events) override;

    CVxlEdit* GetBox() const { return m_box; }
    CVxlBitmapButton* GetBrowseButton() const { return m_browse; }
    CVxlButton* GetPropertiesButton() const { return m_properties; }

    // (control, 0, 0) whenever the text shown was set, and after the
    // descriptor was edited.
    CEvent ChangedEvent;

    // The events the control observes on its channel.
    static constexpr DWORD kObservedEvents = 0x200404;

private:
    void Observe(bool on);
    void RefreshText();
    // Sets the text without telling the owner; the caller tells once.
    void RefreshTextQuietly();
    void UpdateButtons();

    int OnBoxChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnBoxDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnBoxEnabled(INT_PTR, INT_PTR, INT_PTR);
    int OnBoxDisabled(INT_PTR, INT_PTR, INT_PTR);
    int OnBrowseClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnPropertiesClicked(INT_PTR, INT_PTR, INT_PTR);

    CQualifiedName m_name;
    CChannel* m_channel = nullptr;          // not owned; observed
    CChannelProfile* m_profile = nullptr;   // not owned
    CChannelFilter* m_filter = nullptr;     // not owned
    bool m_noBrowse = false;
    bool m_quiet = false;
    CVxlEdit* m_box;                        // the windows belong to the panels
    CVxlBitmapButton* m_browse;
    CVxlButton* m_properties;
};
