#pragma once
// Tells automation objects that the data block they serve is gone: the
// objects may outlive the block (a script keeps them), and then must not
// reach for it. Shared by a wrapper and the objects it hands out.

#include <memory>

#include "core/notifier/Notifier.h"

class CDataBlock;

class CDataBlockWatch : public IObserver {
public:
    // Null for no block: the watch then reports none.
    static std::shared_ptr<CDataBlockWatch> Watch(CDataBlock* block);
    ~CDataBlockWatch();
    CDataBlockWatch(const CDataBlockWatch&) = delete;
    CDataBlockWatch& operator=(const CDataBlockWatch&) = delete;

    // The block while it lives, then null.
    CDataBlock* GetBlock() const { return m_block; }
    bool IsGone() const { return m_watched && !m_block; }

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    explicit CDataBlockWatch(CDataBlock* block);

    CDataBlock* m_block;   // not owned
    bool m_watched;
};
