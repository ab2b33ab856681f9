#pragma once
// Pointer properties: a plain one, and one that owns the object it points to.

#include "ui/properties/Property.h"

template <class T>
class CPtrPropertyT : public CPropertyT<T*> {
public:
    explicit CPtrPropertyT(T* initial = nullptr) : CPropertyT<T*>(initial) {}
    using CPropertyT<T*>::operator=;
};

template <class T>
class CManagedPtrPropertyT : public CPtrPropertyT<T> {
public:
    explicit CManagedPtrPropertyT(T* initial = nullptr) : CPtrPropertyT<T>(initial) {}
    ~CManagedPtrPropertyT() override
    {
        if (m_owned) delete this->m_value;
    }
    using CPtrPropertyT<T>::operator=;

    // Holds the object and owns it; an owned object held before is deleted.
    void SetOwned(T* object)
    {
        T* previous = this->m_value;
        const bool ownedPrevious = m_owned;
        this->Assign(object);
        m_owned = true;
        if (ownedPrevious && previous != object) delete previous;
    }
    bool IsOwned() const { return m_owned; }
    void SetOwnedFlag(bool owned) { m_owned = owned; }

private:
    bool m_owned = true;
};
