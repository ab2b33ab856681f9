#pragma once
// A named series of a data layer: its id, display description, place in a
// channel block, status, enabled flag, owned attachment and the data array
// it hands out. A channel is a subject and observes its descriptor.

#include "core/notifier/Notifier.h"
#include "core/TextConversion.h"
#include "data/IDataArray.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannelBlock;
class CChannelDescriptor;
class CChannelProfile;
class CDataLayer;
class CDataSource;
class CRange;
class IChannelAction;

// Channel status.
constexpr int kChannelValid = 0;
constexpr int kChannelInvalid = -1;
constexpr int kChannelCalculating = -2;

class CChannel : public CSubject, public IObserver {
public:
    // Something attached to a channel and disposed of with it.
    class IBlob {
    public:
        virtual void Release() = 0;

    protected:
        ~IBlob() = default;
    };

    explicit CChannel(CChannelDescriptor* descriptor);
    ~CChannel() override;
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;

    // ISubject
    int GetTypeId() override { return kChannelSubjectType; }
    INotifier* GetNotifier() override;
    // IObserver: events of the descriptor.
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual tstring GetTitle(bool withUnit);
    virtual tstring GetUnitDisplay();
    virtual tstring GetLoggedName();
    virtual std::string GetLoggedUnit();
    virtual int GetIndex() { return m_index; }
    virtual void SetIndex(int index);
    // 0 when an array was handed out with a reference for the caller.
    virtual int GetDataArray(CRange* range, IDataArray** array) { return -1; }
    virtual int SetDataArray(CRange* range, IDataArray* array) { return -1; }
    virtual int GetStatus() { return m_status; }
    virtual void SetStatus(int status);
    virtual tstring GetStatusText() { return m_statusText; }
    virtual void SetStatusText(const tstring& text) { m_statusText = text; }
    virtual void Refresh(bool recompute) {}
    virtual double GetRate() { return 0.0; }
    virtual IBlob* GetAttachment() { return m_attachment; }
    virtual void SetAttachment(IBlob* attachment);
    virtual bool IsEnabled() { return m_enabled; }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual int Accept(IChannelAction* action);
    virtual bool CanEditItem() { return false; }
    virtual bool EditItem(void* first, void* second) { return false; }
    // The descriptor's properties dialog over the owner; true on OK.
    bool EditDescriptor(HWND owner);

    const CQualifiedName& GetId() const { return m_id; }
    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }
    CChannelBlock* GetChannelBlock() const { return m_block; }
    void SetChannelBlock(CChannelBlock* block) { m_block = block; }
    CDataLayer* GetLayer() const;
    CDataSource* GetDataSource() const;
    CChannelProfile* GetProfile() const;
    tstring GetBlockPath() const;
    void NotifyChanged(DWORD flags);

protected:
    void NotifyOwnObservers(DWORD flags);

    CQualifiedName m_id;
    CChannelDescriptor* m_descriptor;   // not owned
    int m_index = 0;
    CChannelBlock* m_block = nullptr;   // not owned
    INotifier* m_notifier = nullptr;    // owned
    int m_status = kChannelInvalid;
    tstring m_statusText;
    IBlob* m_attachment = nullptr;      // owned
    bool m_enabled = true;
};

class CBitChannel : public CChannel {
public:
    using CChannel::CChannel;
    // Whether the bit is set in any sample.
    virtual bool IsActive() { return false; }
};

// The channel's array over the range viewed as float values (integer arrays
// answer too): a counted reference the caller releases; null without one.
IFloatDataArray* GetFloatDataArray(CChannel* channel, CRange* range);

// The log reader's names: '(' and ')' become apostrophes, letters and digits
// stay, white space collapses to its first character (none leading), all
// else is dropped.
tstring CleanChannelName(const wchar_t* name);
bool IsChannelNameChar(wchar_t ch);
