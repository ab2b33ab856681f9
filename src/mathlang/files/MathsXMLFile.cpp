/*
 * Saves the constants and items of a maths block as XML and reads them back. For export, the block
 * walks its content past a visitor that adds elements under the one on top of its stack. For
 * import, ReadContent picks a reader by element name, and the readers add finished objects to the
 * target block; older element and attribute names are understood as well. Import puts a whole file
 * into a new block kept in m_read, while ReadContent on its own fills a block set beforehand.
 * CMathsFileFormats chooses the importer or exporter by file extension.
 */
#include "mathlang/files/MathsXMLFile.h"

#include <algorithm>
#include <cwctype>

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/xml/XmlAttribute.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"
#include "interfaces/host/HostServices.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"
#include "mathlang/tables/MathTable.h"
#include "platform/LibrarySingleton.h"

namespace {

// Writes the constants and items of a block (and of its children, as
// further children of the same element) under the element on top.
class CMathsXMLExportVisitor : public IMathsAction, public IMathConstantsAction, public IMathItemsAction {
public:
    // The start element stays at the bottom of the stack, so Top has an element to return
    // throughout the walk.
    explicit CMathsXMLExportVisitor(xmlNodePtr start) { m_stack.push_back(start); }

    IMathConstantsAction* GetConstantsAction() override { return this; }
    IMathItemsAction* GetItemsAction() override { return this; }

    bool BeginMathConstants() override { return Push("MathConstants"); }
    void VisitMathConstant(CMathConstant* constant) override
    {
        xmlNodePtr node = AddXmlChild(Top(), "MathConstant");
        // All four are written, even when empty.
        xmlSetProp(node, BAD_CAST "Name", BAD_CAST constant->GetName().c_str());
        xmlSetProp(node, BAD_CAST "Type", BAD_CAST constant->GetType().c_str());
        xmlSetProp(node, BAD_CAST "Unit", BAD_CAST constant->GetUnit().c_str());
        xmlSetProp(node, BAD_CAST "Value", BAD_CAST constant->GetValue().c_str());
    }
    void EndMathConstants() override { Pop(); }

    bool Begin() override { return Push("MathItems"); }
    void End() override { Pop(); }
    bool VisitExpression(CMathExpression* item) override
    {
        xmlNodePtr node = AddXmlChild(Top(), "MathExpression");
        WriteId(node, item);
        xmlSetProp(node, BAD_CAST "Script", BAD_CAST item->GetScript().c_str());
        // A rate of 0 means that none is fixed, which is also what the reader assumes when the
        // attribute is absent.
        SetXmlAttribute(node, "SampleRate", item->GetFixedSampleRate());
        xmlSetProp(node, BAD_CAST "Unit", BAD_CAST item->GetUnit().c_str());
        SetXmlAttribute(node, "Active", item->IsActive() ? 1 : 0);
        SetXmlAttribute(node, "Flags", static_cast<int>(item->GetFlags()));
        return true;
    }
    bool VisitPlugin(CMathItem* item) override
    {
        auto plugin = dynamic_cast<CMathPlugin*>(item);
        // An item of another class is passed over and counts as handled, so the rest of the block
        // is still written.
        if (!plugin) return true;
        xmlNodePtr node = AddXmlChild(Top(), "MathPlugin");
        // A plug-in is identified by its ProgId and gets no Id attribute; the reader recreates it
        // from the ProgId and then applies Params.
        xmlSetProp(node, BAD_CAST "ProgId", BAD_CAST plugin->GetProgId().c_str());
        SetXmlAttribute(node, "Params", plugin->GetParams());
        // A plug-in that failed to register is saved inactive.
        SetXmlAttribute(node, "Active", plugin->IsActive() ? 1 : 0);
        return true;
    }
    bool VisitScaleOffset(CMathScaleOffset* item) override
    {
        xmlNodePtr node = AddXmlChild(Top(), "MathScaleOffset");
        WriteId(node, item);
        float scale = 0, offset = 0;
        std::string unit;
        item->GetScaleOffset(scale, offset, unit);
        // The numbers are written with six digits after the point, so 0.25 is stored as 0.250000.
        SetXmlAttribute(node, "Scale", FormatString(L"%f", static_cast<double>(scale)));
        SetXmlAttribute(node, "Offset", FormatString(L"%f", static_cast<double>(offset)));
        xmlSetProp(node, BAD_CAST "Unit", BAD_CAST unit.c_str());
        SetXmlAttribute(node, "Active", item->IsActive() ? 1 : 0);
        return true;
    }
    bool VisitFilter(CMathFilter* item) override
    {
        xmlNodePtr node = AddXmlChild(Top(), "MathFilter");
        WriteId(node, item);
        // Value holds the filter length as a number of samples; the reader relies on that.
        SetXmlAttribute(node, "Value", item->GetSamples());
        xmlSetProp(node, BAD_CAST "Unit", BAD_CAST item->GetUnit().c_str());
        SetXmlAttribute(node, "Active", item->IsActive() ? 1 : 0);
        return true;
    }
    bool VisitTable2D(CMathItem* item) override { return WriteTable(item); }
    bool VisitTable3D(CMathItem* item) override { return WriteTable(item); }

private:
    // The table's own keys: attributes, and its axis and value chunks as
    // child elements.
    bool WriteTable(CMathItem* item)
    {
        // The element is named after the table's type. On reading, NewMathTable gets this name and
        // creates the matching class, so a changed type name would make saved tables unreadable.
        CXML10ChunkWriterChild writer(nullptr, AddXmlChild(Top(), item->GetTypeName()));
        return item->Save(&writer);
    }
    xmlNodePtr Top() const { return m_stack.back(); }
    bool Push(const char* name)
    {
        xmlNodePtr node = AddXmlChild(Top(), name);
        // Nothing is pushed on failure, so the stack still matches the elements that exist.
        if (!node) return false;
        m_stack.push_back(node);
        return true;
    }
    void Pop()
    {
        // The start element is kept even if there is one Pop too many.
        if (m_stack.size() > 1) m_stack.pop_back();
    }
    static void WriteId(xmlNodePtr node, CMathExpression* item)
    {
        tstring id;
        item->GetName().GetName(id);
        SetXmlAttribute(node, "Id", id);
    }

    std::vector<xmlNodePtr> m_stack;
};

bool IsElement(xmlNodePtr node, const char* name)
{
    // The type is tested first because the children of an element also include text nodes, such as
    // the white space between tags.
    return node->type == XML_ELEMENT_NODE && XmlNodeNameEquals(node, name);
}

CQualifiedName NameOf(CXmlAttribute& id)
{
    CQualifiedName name;
    name.SetW(id.GetText());
    return name;
}

void ReadConstants(xmlNodePtr element, CMathBlock* block)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsElement(child, "MathConstant")) continue;
        auto constant = std::make_unique<CMathConstant>(
            CXmlAttribute(child, "Name").GetTextA(), CXmlAttribute(child, "Value").GetTextA(),
            CXmlAttribute(child, "Type").GetTextA(), CXmlAttribute(child, "Unit").GetTextA());
        // A name already in the block keeps its first constant.
        block->GetConstants().AddConstant(std::move(constant));
    }
}

void ReadExpression(xmlNodePtr node, CMathBlock* block, const char* rateKey, const char* unitKey, bool braces)
{
    CXmlAttribute id(node, "Id");
    CXmlAttribute script(node, "Script");
    // An expression without an Id cannot be named and is skipped. A missing script is tolerated in
    // the old brace form only.
    if (!id.IsPresent() || (!braces && !script.IsPresent())) return;
    std::string text = script.GetTextA();
    // Both braces become single quotes, the present way to enclose a channel name: "{Speed} * 2"
    // is read as "'Speed' * 2".
    if (braces) std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '{' || ch == '}'; }, '\'');
    auto item = std::make_unique<CMathExpression>(NameOf(id), text);
    item->SetSampleRate(CXmlAttribute(node, rateKey).GetInt(0));
    item->SetUnit(CXmlAttribute(node, unitKey).GetTextA());
    // Items count as active unless the file says otherwise; a missing attribute reads as 1.
    item->SetActive(CXmlAttribute(node, "Active").GetInt(1) != 0);
    // Any value other than 0 is reduced to 1, so a saved 6 comes back as 1.
    item->SetFlags(CXmlAttribute(node, "Flags").GetInt(0) != 0 ? 1 : 0);
    block->GetExpressions().AddItem(std::move(item));
}

void ReadItems(xmlNodePtr element, CMathBlock* block)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        // The last branch hands the node's name to NewMathTable, so nodes that are not elements
        // have to be out of the way before.
        if (child->type != XML_ELEMENT_NODE) continue;
        if (IsElement(child, "MathExpression")) {
            ReadExpression(child, block, "SampleRate", "Unit", false);
        } else if (IsElement(child, "MathPlugin")) {
            CXmlAttribute progId(child, "ProgId");
            if (!progId.IsPresent()) continue;
            std::unique_ptr<CMathPlugin> item = block->CreatePlugin(progId.GetTextA());
            // A plug-in that cannot be created is left out, and reading goes on with the next
            // element.
            if (!item) continue;
            item->SetParams(CXmlAttribute(child, "Params").GetText());
            item->SetActive(CXmlAttribute(child, "Active").GetInt(1) != 0);
            block->GetPlugins().AddItem(std::move(item));
        } else if (IsElement(child, "MathScaleOffset")) {
            CXmlAttribute id(child, "Id");
            if (!id.IsPresent()) continue;
            auto item = std::make_unique<CMathScaleOffset>();
            item->SetName(NameOf(id));
            item->SetActive(CXmlAttribute(child, "Active").GetInt(1) != 0);
            item->SetScaleOffset(static_cast<float>(CXmlAttribute(child, "Scale").GetDouble(0.0)),
                                 static_cast<float>(CXmlAttribute(child, "Offset").GetDouble(0.0)),
                                 CXmlAttribute(child, "Unit").GetTextA());
            // The block takes ownership here, so the name, state and values are set before this
            // call.
            block->GetScaleOffsets().AddItem(std::move(item));
        } else if (IsElement(child, "MathFilter")) {
            CXmlAttribute id(child, "Id");
            if (!id.IsPresent()) continue;
            auto item = std::make_unique<CMathFilter>();
            item->SetName(NameOf(id));
            item->SetActive(CXmlAttribute(child, "Active").GetInt(1) != 0);
            // Value counts samples, so the filter is taken off time-based use before the number is
            // set. A missing Value gives one sample.
            item->SetUseTime(false);
            item->SetSamples(CXmlAttribute(child, "Value").GetInt(1));
            item->SetUnit(CXmlAttribute(child, "Unit").GetTextA());
            block->GetFilters().AddItem(std::move(item));
        } else if (std::unique_ptr<CMathTable> table = NewMathTable(reinterpret_cast<const char*>(child->name))) {
            CXML10ChunkReaderChild reader(nullptr, child);
            // A table that fails to load is not added and is freed with the pointer at the end of
            // the branch.
            if (table->Load(&reader)) block->GetTables().AddItem(std::move(table));
        }
    }
}

void ReadOldExpressions(xmlNodePtr element, CMathBlock* block)
{
    // Scripts of version 0 wrote channel names in braces.
    const bool braces = CXmlAttribute(element, "Version").GetInt(0) == 0;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        // The old format kept the rate and unit under other attribute names; apart from that and
        // the braces, both forms share one reader.
        if (IsElement(child, "MathExpression")) ReadExpression(child, block, "NominalRate", "Units", braces);
    }
}

}  // namespace

bool CMathsXMLExporter::WriteContent(xmlNodePtr element)
{
    // Having nothing to write is a success. Export without a block therefore saves a document that
    // holds just the root element.
    if (!element || !m_block) return true;
    SetXmlAttribute(element, "Id", m_block->GetName());
    SetXmlAttribute(element, "Flags", static_cast<int>(m_block->GetFlags()));
    CMathsXMLExportVisitor visitor(element);
    // The block decides the order of the walk and calls the visitor back for its constants and
    // items.
    m_block->Accept(&visitor);
    return true;
}

bool CMathsXMLExporter::Export(const wchar_t* path)
{
    CXmlDocument document;
    if (!path || !document.CreateNew()) return false;
    if (!WriteContent(document.CreateRoot("Maths"))) return false;
    return document.Save(path);
}

bool CMathsXMLImporter::ReadContent(xmlNodePtr element)
{
    // In contrast to writing, reading without an element or a target block is a failure.
    if (!element || !m_target) return false;
    CXmlAttribute flags(element, "Flags");
    // Without the attribute the target keeps the flags it has. Nothing already in the target is
    // cleared either: what is read is added to it.
    if (flags.IsPresent()) m_target->SetFlags(static_cast<unsigned>(flags.GetInt(0)));
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        // "MathPlugins" is read like "MathItems", and "MathExpressions" has a reader of its own
        // for the older form. Elements with other names are skipped.
        if (IsElement(child, "MathConstants"))
            ReadConstants(child, m_target);
        else if (IsElement(child, "MathItems") || IsElement(child, "MathPlugins"))
            ReadItems(child, m_target);
        else if (IsElement(child, "MathExpressions"))
            ReadOldExpressions(child, m_target);
    }
    return true;
}

bool CMathsXMLImporter::Import(const wchar_t* path)
{
    m_errorText.clear();
    CXmlDocument document;
    // On failure m_read keeps what an earlier import left there, and the message goes both to
    // m_errorText and to the log.
    if (!path || !document.Load(path) || !document.GetRoot()) {
        m_errorText = FormatString(L"The maths file '%s' could not be read: it is missing or not well-formed XML.",
                                   path ? path : L"");
        IAppContext* context = GetAppContext();
        if (ILogMgr* log = context ? context->GetLogMgr() : nullptr)
            log->Log(LogLevel::Error, L"%1!s!", m_errorText.c_str());
        return false;
    }
    xmlNodePtr root = document.GetRoot();
    // The new block belongs to no data block yet, hence the null owner; its name comes from the
    // root's Id.
    auto block = std::make_unique<CMathBlock>(nullptr, CXmlAttribute(root, "Id").GetText());
    CMathBlock* previous = m_target;
    // ReadContent fills whatever m_target points to, so the new block stands in for the caller's
    // target during the read. The pointer is put back before the new block moves to m_read, which
    // leaves the caller's block unchanged.
    m_target = block.get();
    ReadContent(root);
    m_target = previous;
    m_read = std::move(block);
    return true;
}

CMathsFileFormats::CMathsFileFormats()
{
    // The first entry of each list is also the default that is returned when no path is given.
    m_importers.push_back(std::make_unique<CMathsXMLImporter>());
    m_exporters.push_back(std::make_unique<CMathsXMLExporter>());
}

namespace {

std::wstring ExtensionOf(const wchar_t* path)
{
    const std::wstring text(path);
    // The last dot counts, and the dot itself is left out: "a.b.xml" gives "xml", and a name
    // without a dot gives an empty text.
    const size_t dot = text.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : text.substr(dot + 1);
}

template <class List>
auto FindByExtension(const List& list, const wchar_t* path) -> decltype(list.front().get())
{
    if (list.empty()) return nullptr;
    // No path means no preference, whereas a path with an unknown extension gives null and the
    // caller has to handle that.
    if (!path) return list.front().get();
    const std::wstring extension = ExtensionOf(path);
    for (const auto& entry : list) {
        // Case does not matter, so "XML" and "xml" find the same entry.
        if (_wcsicmp(entry->GetExtension(), extension.c_str()) == 0) return entry.get();
    }
    return nullptr;
}

}  // namespace

CMathsImporter* CMathsFileFormats::FindImporter(const wchar_t* path)
{
    // The list still owns the importer; callers must not delete the pointer.
    return FindByExtension(m_importers, path);
}

CMathsExporter* CMathsFileFormats::FindExporter(const wchar_t* path)
{
    return FindByExtension(m_exporters, path);
}

namespace {

// The object is constant-initialised, so it is ready before other static objects run their
// constructors.
constinit platform::LibrarySingleton<CMathsFileFormats> g_formats;

}  // namespace

CMathsFileFormats& GetMathsFileFormats()
{
    return g_formats.Get();
}

void DestroyMathsFileFormats()
{
    g_formats.Destroy();
}
