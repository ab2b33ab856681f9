#pragma once
// The subject part of the FFT and histogram components: observers hear of
// the component's end (kNotifyDestroyed) and of nothing else.
#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"

class CPlotSubject : public CSubject {
public:
    explicit CPlotSubject(int typeId) : m_typeId(typeId) {}
    ~CPlotSubject() override
    {
        if (m_notifier) ReleaseNotifier(m_notifier);
    }
    CPlotSubject(const CPlotSubject&) = delete;
    CPlotSubject& operator=(const CPlotSubject&) = delete;

    int GetTypeId() override { return m_typeId; }
    INotifier* GetNotifier() override
    {
        if (!m_notifier) m_notifier = CreateNotifier();
        return m_notifier;
    }

protected:
    void NotifyDestroyed()
    {
        if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    }

private:
    int m_typeId;
    INotifier* m_notifier = nullptr;
};
