#pragma once
// A worksheet kept as the chunk it was read from: its values and children
// (the components) are written back unchanged, under its current name.

#include <libxml/tree.h>

#include <memory>

#include "analysis/workbooks/WorkbookSheet.h"

class CStoredWorksheet : public CWorkbookSheet {
public:
    CStoredWorksheet();
    ~CStoredWorksheet() override;

    bool Load(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* parent) override;

    // Whether a chunk was kept (only XML chunks are).
    bool HasStoredChunk() const { return m_element != nullptr; }

private:
    struct DocDeleter {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, DocDeleter> m_doc;
    xmlNodePtr m_element = nullptr;   // in m_doc
};
