#pragma once
// The observer pattern as modules share it: an observer subscribes to a
// subject with a mask of event bits and hears of the events it asked for.
// A subject of one module may be observed from another (the host's font
// manager, a dock window, an action), so these are declared here.

#include <windows.h>

class ISubject;
class INotifier;

class IObserver {
public:
    virtual void OnNotify(ISubject* subject, DWORD events) = 0;

protected:
    ~IObserver() = default;
};

class ISubject {
public:
    // A number that identifies the subject's class.
    virtual int GetTypeId() = 0;
    virtual INotifier* GetNotifier() = 0;
    virtual void Subscribe(IObserver* observer, DWORD mask) = 0;
    virtual void Unsubscribe(IObserver* observer, DWORD mask) = 0;
    virtual bool IsSubscribed(IObserver* observer, DWORD mask) = 0;

protected:
    ~ISubject() = default;
};

class INotifier {
public:
    // Destroys the notifier.
    virtual void Release() = 0;
    virtual void Subscribe(IObserver* observer, ISubject* subject, DWORD mask) = 0;
    virtual void Unsubscribe(IObserver* observer, ISubject* subject, DWORD mask) = 0;
    virtual bool IsSubscribed(IObserver* observer, ISubject* subject, DWORD mask) = 0;
    virtual void ResumeObserver(IObserver* observer, ISubject* subject) = 0;
    virtual void SuspendObserver(IObserver* observer, ISubject* subject) = 0;
    virtual bool IsEnabled() = 0;
    virtual void Enable(bool enable) = 0;
    virtual void Notify(ISubject* subject, DWORD events) = 0;

protected:
    ~INotifier() = default;
};
