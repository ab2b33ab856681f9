#pragma once
// The maths XML format: one maths block (name, flags, constants and items)
// as a stand-alone file whose root is "Maths", or as a "Maths" element
// inside the data-block XML file and the log's side file. One writer and one
// reader serve both; the registry hands them out by extension.

#include <libxml/tree.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "data/files/IExporter.h"
#include "data/files/IImporter.h"

class CMathBlock;

class CMathsImporter : public IImporter {
public:
    // The block read last; the caller takes it over.
    virtual CMathBlock* GetBlock() = 0;
};

class CMathsExporter : public IExporter {
public:
    virtual void SetBlock(CMathBlock* block) = 0;
};

class CMathsXMLExporter : public CMathsExporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Maths File"; }
    bool Export(const wchar_t* path) override;
    void SetBlock(CMathBlock* block) override { m_block = block; }
    // The block's attributes and children into the element.
    bool WriteContent(xmlNodePtr element);

private:
    CMathBlock* m_block = nullptr;   // not owned
};

class CMathsXMLImporter : public CMathsImporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Maths File"; }
    // Reads the whole file into a new block; a file that is not well-formed
    // gives false, a message (GetErrorText) and no block.
    bool Import(const wchar_t* path) override;
    CMathBlock* GetBlock() override { return m_read.release(); }
    // The block ReadContent reads into.
    void SetBlock(CMathBlock* block) { m_target = block; }
    // The element's flags, constants and items into the block set.
    bool ReadContent(xmlNodePtr element);
    const tstring& GetErrorText() const { return m_errorText; }

private:
    std::unique_ptr<CMathBlock> m_read;
    CMathBlock* m_target = nullptr;   // not owned
    tstring m_errorText;
};

class CMathsFileFormats {
public:
    CMathsFileFormats();
    // Null path: the first entry; otherwise by the text after the last ".".
    CMathsImporter* FindImporter(const wchar_t* path);
    CMathsExporter* FindExporter(const wchar_t* path);

private:
    std::vector<std::unique_ptr<CMathsImporter>> m_importers;
    std::vector<std::unique_ptr<CMathsExporter>> m_exporters;
};

CMathsFileFormats& GetMathsFileFormats();
void DestroyMathsFileFormats();
