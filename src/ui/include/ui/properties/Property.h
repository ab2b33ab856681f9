#pragma once
// A typed value with an optional change callback. Code that changes the
// value through Assign (or the assignment operators) gets the callback when
// the value really changed; by-name setters of derived classes write the
// value silently.

#include <utility>

#include "ui/window/Callbacks.h"

template <class T>
class CPropertyT {
public:
    explicit CPropertyT(T initial) : m_value(std::move(initial)) {}
    virtual ~CPropertyT() { delete m_onChange; }
    CPropertyT(const CPropertyT&) = delete;

    virtual bool IsReadOnly() { return false; }

    virtual void Assign(const T& value)
    {
        const bool changed = SetValue(value);
        if ((changed || m_alwaysNotify) && m_onChange) m_onChange->Invoke();
    }

    // Stores the value when it differs; true when it was stored.
    virtual bool SetValue(const T& value)
    {
        if (m_value == value) return false;
        m_value = value;
        return true;
    }

    virtual T GetValue() { return m_value; }

    CPropertyT& operator=(const T& value)
    {
        Assign(value);
        return *this;
    }
    CPropertyT& operator=(const CPropertyT& other)
    {
        Assign(other.m_value);
        return *this;
    }

    // The property owns the callback.
    void SetChangeCallback(CNotifyEvent* callback)
    {
        if (callback == m_onChange) return;
        delete m_onChange;
        m_onChange = callback;
    }
    CNotifyEvent* GetChangeCallback() const { return m_onChange; }

    bool GetAlwaysNotify() const { return m_alwaysNotify; }
    void SetAlwaysNotify(bool always) { m_alwaysNotify = always; }

    const T& Value() const { return m_value; }

protected:
    void InvokeChangeCallback()
    {
        if (m_onChange) m_onChange->Invoke();
    }

    CNotifyEvent* m_onChange = nullptr;
    T m_value;
    bool m_alwaysNotify = false;
};
