#pragma once
// The data block of a maths file: it owns the maths block read from the
// file, and hands out its automation face (CComMathSource) to outside maths
// plug-ins.

#include <memory>

#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"

class CMathSource : public CDataBlock {
public:
    explicit CMathSource(IMathPluginFactory* pluginFactory = nullptr);
    ~CMathSource() override;

    // Made on first use, named after the block.
    CMathBlock* GetMathBlock() override;
    // Reads the maths file; on success its plug-ins are loaded again and the
    // descriptors of its channels gathered.
    bool Import(const tstring& path) override;
    // Gathers the channel descriptors first, so that they are written too.
    bool Export(const tstring& path) override;
    // A new CComMathSource over this block on every call.
    IDispatch* GetAutomationObject() override;

private:
    std::unique_ptr<CMathBlock> m_maths;
};
