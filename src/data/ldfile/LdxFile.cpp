/*
 * Loads and saves the XML side file that holds a data source's descriptors, maths, videos,
 * markers, range settings and details. ReadDocument applies the sections asked for and copies
 * other elements into m_kept, from where Compose puts them back on the next write. Write composes
 * the whole document from the source and the kept copies, compares it with the remembered text,
 * then saves it, leaves the file alone or deletes it. m_refused carries a failed read over to
 * Write, so that a file not understood is not deleted. Marker groups are also copied as read, for
 * RestoreMarkerGroup.
 */
#include "data/ldfile/LdxFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/TextConversion.h"
#include "core/xml/XmlAttribute.h"
#include "DataMessages.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/files/DataBlockMathsXml.h"
#include "data/files/DescriptorImpExpRegistry.h"
#include "data/files/DescriptorXMLExporter.h"
#include "data/files/DescriptorXMLImporter.h"
#include "data/DetailChannel.h"
#include "data/files/XMLImpExp.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/HandSetRangeFlags.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/video/VideoBlock.h"
#include "data/video/VideoSourceExporter.h"

#include <memory>

namespace {

// "1.5": the newest version this system reads, and the one it writes.
constexpr int kNewestVersion = 15;
// Versions are compared as major times ten plus minor, so 12 stands for "1.2".
constexpr int kVersionWithNumericGears = 12;

bool IsElement(xmlNodePtr node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && XmlNodeNameEquals(node, name);
}

// Offsets and times as the side file writes them ("%f", "%.6f").
std::string SixDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// In files of version 1.2 the gear and final-drive ratios were strings.
bool WasNumericDetail(const std::string& name)
{
    // The first test takes any name that begins with "Gear", so "Gear 1" to the highest gear need
    // no list.
    return name.compare(0, 4, "Gear") == 0 || name == "Diff Ratio";
}

}  // namespace

CLdxFile::CLdxFile(CDataSource* source, const tpath& path) : m_source(source), m_path(path) {}

CLdxFile::~CLdxFile() = default;

bool CLdxFile::Read(bool layersOnly)
{
    // One look for a file that is not there; a file that is there and does
    // not load is refused, and the user told so.
    m_refused = false;
    // A missing file is no error: nothing is logged and m_refused stays false, so Write is free to
    // create one.
    if (m_listedAbsent || !m_path.Exists()) return false;
    CXmlDocument document;
    std::wstring error;
    if (!document.Load(m_path.GetString(), &error)) {
        m_refused = true;
        SayNotRead(error);
        return false;
    }
    // With layersOnly, the descriptors, maths and videos are not applied to the source but kept as
    // copies, so a later write does not lose them.
    return ReadDocument(document.GetRoot(), layersOnly ? kLayers : kDescriptorsAndMaths | kVideos | kLayers);
}

void CLdxFile::SayNotRead(const tstring& reason) const
{
    // An error text from the XML parser may be empty; the general sentence then names the file.
    // Since the sentence must not be empty for back(), the replacement comes first.
    tstring sentence = reason.empty() ? FormatResourceString(IDS_SIDE_FILE_UNREADABLE, m_path.GetString().c_str()) : reason;
    if (sentence.back() != L'.') sentence += L'.';
    const tstring log = m_source ? m_source->GetPath() : m_path.GetString();
    LogDataMessage(LogLevel::Warning, IDS_SIDE_FILE_NOT_READ, log.c_str(), sentence.c_str());
}

// Checks the version before any section is touched, so a refused file changes nothing in the
// source. Returns true once the version is accepted, whatever the single sections then yield.
bool CLdxFile::ReadDocument(xmlNodePtr root, int sectionMask)
{
    if (!root || !m_source) return false;
    CXmlAttribute version(root, "Version");
    int major = 0;
    int minor = 0;
    // Set before the tests so that both early returns leave the file marked as refused; cleared
    // once the version has passed.
    m_refused = true;
    if (!version.IsPresent() || std::sscanf(version.GetTextA(), "%d.%d", &major, &minor) != 2) {
        SayNotRead(FormatResourceString(IDS_SIDE_FILE_NO_VERSION, m_path.GetString().c_str()));
        return false;
    }
    // "1.5" becomes 15 and "1.2" becomes 12, to be compared with the constants above. ReadDetails
    // uses the number too.
    m_versionRead = major * 10 + minor;
    if (m_versionRead > kNewestVersion) {
        SayNotRead(FormatResourceString(IDS_SIDE_FILE_TOO_NEW, m_path.GetString().c_str(), version.GetText().c_str()));
        return false;
    }
    m_refused = false;

    // Both go together: m_keptElements points at nodes inside m_kept, and resetting only the
    // document would leave those pointers dangling.
    m_kept.Reset();
    m_keptElements.clear();
    for (xmlNodePtr child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (IsElement(child, "Descriptors")) {
            if (!(sectionMask & kDescriptorsAndMaths)) {
                Keep(Place::Descriptors, child);
                continue;
            }
            auto* importer = dynamic_cast<CDescriptorXMLImporter*>(GetDescriptorImpExpRegistry().FindImporter(L".xml"));
            if (!importer) continue;
            importer->SetDefaultColors(true);
            importer->SetDescriptorBlock(m_source->GetDescriptorBlock());
            importer->ReadElement(child);
        } else if (IsElement(child, "Maths")) {
            // Without the maths library (or when only the layers are read)
            // the element is written back as it was read.
            const DataBlockMathsXml* maths = GetDataBlockMathsXml();
            if ((sectionMask & kDescriptorsAndMaths) && maths && maths->read && m_source->GetMathBlock())
                maths->read(m_source, child);
            else
                Keep(Place::Maths, child);
        } else if (IsElement(child, "Videos")) {
            if (sectionMask & kVideos)
                ReadVideoSources(child, m_source->GetVideoBlock());
            else
                Keep(Place::Videos, child);
        } else if (IsElement(child, "Layers")) {
            // No copy is kept when the layers are left out; both masks that Read passes include
            // kLayers.
            if (sectionMask & kLayers) ReadLayers(child);
        } else {
            // An element this code does not know survives a read and write this way.
            Keep(Place::Other, child);
        }
    }
    return true;
}

void CLdxFile::ReadLayers(xmlNodePtr element)
{
    // A layer whose markers fail to load ends the loop. Layers read before it stay applied, and
    // ReadDocument still returns true.
    bool good = true;
    for (xmlNodePtr child = element->children; child && good; child = child->next) {
        if (IsElement(child, "Layer")) {
            good = ReadLayer(child, m_source->GetLayer(CXmlAttribute(child, "LayerName").GetText()));
        } else if (IsElement(child, "Details")) {
            ReadDetails(child, m_source->GetDetailsLayer());
        }
    }
}

bool CLdxFile::ReadLayer(xmlNodePtr element, CDataLayer* layer)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (IsElement(child, "MarkerBlock")) {
            // A null block is allowed: ReadMarkerBlock then skips every group and returns true.
            if (!ReadMarkerBlock(child, layer ? layer->PeekMarkerBlock() : nullptr, layer)) return false;
        } else if (IsElement(child, "RangeBlock")) {
            ReadRangeBlock(child, layer ? layer->PeekRangeBlock() : nullptr);
        }
    }
    return true;
}

// Loads the markers of one group element without touching any group. Parent paths are only
// collected here, because the marker named may not have been read yet. The raw pointers stay good
// while the unique_ptrs are moved about, since the markers themselves do not move.
bool CLdxFile::ReadMarkers(xmlNodePtr group, CDataLayer* layer, std::vector<std::unique_ptr<CMarker>>& markers,
                           std::vector<std::pair<tstring, CMarker*>>& parents)
{
    for (xmlNodePtr item = group->children; item; item = item->next) {
        if (!IsElement(item, "Marker")) continue;
        auto marker = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
        if (!marker->Load(item, layer)) return false;
        CXmlAttribute parent(item, "Parent");
        if (parent.IsPresent()) parents.emplace_back(parent.GetText(), marker.get());
        markers.push_back(std::move(marker));
    }
    return true;
}

// Replaces the group's markers rather than adding to them. The group must be marked as modified,
// as WriteLayer leaves out groups that are not.
void CLdxFile::PutMarkers(CMarkerGroup* group, std::vector<std::unique_ptr<CMarker>> markers)
{
    group->DeleteAllMarkers();
    group->AddMarkers(std::move(markers), false);
    group->SetModified(true);
}

// Works in two passes: first every group element is loaded into local vectors, then the groups are
// filled. A marker that fails to load therefore leaves the markers of all groups as they were,
// though groups may already have been created and given their next number.
bool CLdxFile::ReadMarkerBlock(xmlNodePtr element, CMarkerBlock* block, CDataLayer* layer)
{
    // One read per group: a damaged or merged file may name a group twice,
    // and its markers then go together into the group.
    struct GroupRead {
        CMarkerGroup* group;
        int nextNumber;
        std::vector<xmlNodePtr> elements;
        std::vector<std::unique_ptr<CMarker>> markers;
    };
    std::vector<GroupRead> groups;
    std::vector<std::pair<tstring, CMarker*>> parents;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsElement(child, "MarkerGroup")) continue;
        const tstring name = CXmlAttribute(child, "Name").GetText();
        if (!block || name.empty()) continue;
        CMarkerGroup* group = block->GetOrCreateGroup(name);
        // Compared by group pointer, so elements that lead to the same group object share one
        // entry.
        auto read = std::find_if(groups.begin(), groups.end(), [&](const GroupRead& r) { return r.group == group; });
        // insert may move the vector's contents, so the iterator it returns must be used from here
        // on.
        if (read == groups.end()) read = groups.insert(groups.end(), GroupRead{group, 0, {}, {}});
        // The markers read so far go with the vectors.
        if (!ReadMarkers(child, layer, read->markers, parents)) return false;
        read->elements.push_back(child);
        // The highest Index wins: elements with 4 and 7 leave the group at 7, whichever comes
        // first.
        read->nextNumber = std::max(read->nextNumber, CXmlAttribute(child, "Index").GetInt(0));
        group->SetNextNumber(read->nextNumber);
    }
    for (GroupRead& read : groups) {
        PutMarkers(read.group, std::move(read.markers));
        // The first element of a group replaces the copy kept from an earlier read; later ones of
        // the same group are joined to it.
        for (size_t i = 0; i < read.elements.size(); ++i) KeepReadGroup(layer, read.elements[i], i > 0);
    }
    // Done only after all groups are filled, because a path may lead to a marker in a later group.
    // With a null block no parents were collected, so SetParents does not touch it.
    SetParents(block, parents);
    return true;
}

void CLdxFile::SetParents(CMarkerBlock* block, const std::vector<std::pair<tstring, CMarker*>>& parents)
{
    for (const auto& [path, marker] : parents) {
        // Parents are set in the order read. If A already has parent B and B now names A, the walk
        // from A reaches B, the marker itself, and the second link is left out. A path that finds
        // nothing gives a null parent.
        CMarker* parent = block->FindMarkerByPath(path);
        // A parent that is the marker itself or one of its children would
        // make a loop that every position lookup walks for ever.
        bool loops = false;
        for (CMarker* above = parent; above && !loops; above = above->GetParent()) loops = above == marker;
        if (!loops) marker->SetParent(parent);
    }
}

// Keeps a group's element as it was read, under the names of layer and group, for
// RestoreMarkerGroup. The copies live in a document of their own that is made on first use, so
// they outlast the document being read and are no part of what Compose writes.
void CLdxFile::KeepReadGroup(CDataLayer* layer, xmlNodePtr element, bool more)
{
    if (!layer || (!m_readGroups.Get() && (!m_readGroups.CreateNew() || !m_readGroups.CreateRoot("Read")))) return;
    const tstring name = CXmlAttribute(element, "Name").GetText();
    auto kept = std::find_if(m_readGroupElements.begin(), m_readGroupElements.end(), [&](const ReadGroup& read) {
        return read.layer == layer->GetLayerName() && read.name == name;
    });
    if (more && kept != m_readGroupElements.end()) {
        // A second element of the group's name: its markers join the first's.
        for (xmlNodePtr child = element->children; child; child = child->next)
            if (xmlNodePtr copy = xmlDocCopyNode(child, m_readGroups.Get(), 1)) xmlAddChild(kept->node, copy);
        return;
    }
    xmlNodePtr copy = xmlDocCopyNode(element, m_readGroups.Get(), 1);
    // Tested before the old entry is dropped, so a failed copy leaves the earlier one in use.
    if (!copy) return;
    xmlAddChild(m_readGroups.GetRoot(), copy);
    if (kept != m_readGroupElements.end()) m_readGroupElements.erase(kept);
    m_readGroupElements.push_back({layer->GetLayerName(), name, copy});
}

// Puts a group back to its state at the last read, from the element that KeepReadGroup stored.
// Without a marker block or a stored copy, or when a marker fails to load, it returns false and
// the group's present markers stay.
bool CLdxFile::RestoreMarkerGroup(CDataLayer* layer, const tstring& name)
{
    CMarkerBlock* block = layer ? layer->PeekMarkerBlock() : nullptr;
    if (!block) return false;
    auto read = std::find_if(m_readGroupElements.begin(), m_readGroupElements.end(), [&](const ReadGroup& group) {
        return group.layer == layer->GetLayerName() && group.name == name;
    });
    if (read == m_readGroupElements.end()) return false;
    // Loaded into local vectors first; the group is emptied only when all markers are there.
    std::vector<std::unique_ptr<CMarker>> markers;
    std::vector<std::pair<tstring, CMarker*>> parents;
    if (!ReadMarkers(read->node, layer, markers, parents)) return false;
    CMarkerGroup* group = block->GetOrCreateGroup(name);
    PutMarkers(group, std::move(markers));
    group->SetNextNumber(CXmlAttribute(read->node, "Index").GetInt(0));
    SetParents(block, parents);
    return true;
}

void CLdxFile::ReadRangeBlock(xmlNodePtr element, CRangeBlock* block)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsElement(child, "RangeGroup") || !block) continue;
        const tstring name = CXmlAttribute(child, "Name").GetText();
        // The range group is created even when the element only carries flags; a missing Offset
        // counts as 0.
        block->GetOrCreateRangeGroup(name)->SetOffset(static_cast<float>(CXmlAttribute(child, "Offset").GetDouble(0.0)));
        // Flags belong to the block and not to the group, and carry the group's name in their
        // place.
        for (xmlNodePtr item = child->children; item; item = item->next)
            if (IsElement(item, "Range")) ReadRangeFlags(item, name, block->GetHandSetFlags());
    }
}

// A range's flags set by hand, by where the range lay; one that does not
// say all of that is passed over.
void CLdxFile::ReadRangeFlags(xmlNodePtr element, const tstring& groupName, CHandSetRangeFlags& flags)
{
    CXmlAttribute name(element, "Name"), start(element, "Start"), end(element, "End"), word(element, "Flags");
    if (!name.IsPresent() || !start.IsPresent() || !end.IsPresent() || !word.IsPresent()) return;
    CHandSetRangeFlags::Entry entry;
    entry.place.group = groupName;
    entry.place.name = name.GetText();
    entry.place.start = start.GetDouble(0.0);
    entry.place.end = end.GetDouble(0.0);
    entry.flags = static_cast<unsigned>(word.GetInt(0));
    flags.Add(entry);
}

// Writes only named marker groups that are marked as modified. The names are tested because
// ReadMarkerBlock passes over a group without one.
void CLdxFile::WriteLayer(xmlNodePtr layers, CDataLayer* layer) const
{
    xmlNodePtr element = AddXmlChild(layers, "Layer");
    SetXmlAttribute(element, "LayerName", layer->GetLayerName());
    if (CMarkerBlock* markers = layer->PeekMarkerBlock()) {
        xmlNodePtr block = AddXmlChild(element, "MarkerBlock");
        for (const auto& [name, group] : markers->GetGroups()) {
            if (!group->IsModified() || name.empty()) continue;
            xmlNodePtr node = AddXmlChild(block, "MarkerGroup");
            SetXmlAttribute(node, "Name", name);
            // Read back by ReadMarkerBlock and RestoreMarkerGroup as the group's next number.
            SetXmlAttribute(node, "Index", group->GetNextNumber());
            for (CMarker* marker : group->GetMarkers()) marker->Save(node);
        }
    }
    if (CRangeBlock* ranges = layer->PeekRangeBlock()) WriteRangeBlock(element, *ranges);
}

// The groups with an offset and those with flags set by hand, in name
// order; the flags as "Range" elements of their group.
void CLdxFile::WriteRangeBlock(xmlNodePtr layer, const CRangeBlock& ranges) const
{
    std::map<tstring, std::vector<const CHandSetRangeFlags::Entry*>> groups;
    // The bare groups[name] is no leftover: it makes an entry with an empty list, so a group with
    // an offset and no flags is written too.
    for (const auto& [name, group] : ranges.GetRangeGroups())
        if (group->GetOffset() != 0.0f) groups[name];
    // The map holds pointers into the block's own entries, so these must not change until the loop
    // below is done.
    for (const CHandSetRangeFlags::Entry& entry : ranges.GetHandSetFlags().GetEntries())
        groups[entry.place.group].push_back(&entry);
    xmlNodePtr block = AddXmlChild(layer, "RangeBlock");
    for (const auto& [name, entries] : groups) {
        xmlNodePtr node = AddXmlChild(block, "RangeGroup");
        SetXmlAttribute(node, "Name", name);
        CRangeGroup* group = ranges.FindRangeGroup(name);
        // A group that has only flags may have no range group behind it; its offset is then
        // written as "0.000000".
        SetXmlAttribute(node, "Offset", SixDecimals(group ? group->GetOffset() : 0.0));
        for (const CHandSetRangeFlags::Entry* entry : entries) {
            xmlNodePtr range = AddXmlChild(node, "Range");
            SetXmlAttribute(range, "Name", entry->place.name);
            SetXmlAttribute(range, "Start", SixDecimals(entry->place.start));
            SetXmlAttribute(range, "End", SixDecimals(entry->place.end));
            // ReadRangeFlags casts the number back to unsigned, so the two casts must be kept as a
            // pair.
            SetXmlAttribute(range, "Flags", static_cast<int>(entry->flags));
        }
    }
}

// Sets the details layer from "Numeric" and "String" elements, the two that WriteDetails produces.
// In a version 1.2 file a "String" named "Gear 3" or "Diff Ratio" is taken as a number with an
// empty unit; in other versions the element's name alone decides.
void CLdxFile::ReadDetails(xmlNodePtr element, CDataLayer* details)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        const bool numeric = IsElement(child, "Numeric");
        if (!numeric && !IsElement(child, "String")) continue;
        const CQualifiedName id(CXmlAttribute(child, "Id").GetTextA());
        const std::string name = id.GetNameA();
        CXmlAttribute value(child, "Value");
        if (numeric || (m_versionRead == kVersionWithNumericGears && WasNumericDetail(name))) {
            const std::string unit = numeric ? CXmlAttribute(child, "Unit").GetTextA() : std::string();
            details->SetNumericDetail(FromUtf8(name), static_cast<float>(value.GetDouble(0.0)), unit, true);
        } else {
            details->SetStringDetail(FromUtf8(name), value.GetText(), true);
        }
    }
}

// Makes a deep copy, because the document being read is local to Read and does not outlive it. The
// holding document is created with the first element kept, so m_kept stays empty when nothing was
// skipped.
void CLdxFile::Keep(Place place, xmlNodePtr element)
{
    if (!m_kept.Get() && (!m_kept.CreateNew() || !m_kept.CreateRoot("Kept"))) return;
    xmlNodePtr copy = xmlDocCopyNode(element, m_kept.Get(), 1);
    if (!copy) return;
    xmlAddChild(m_kept.GetRoot(), copy);
    m_keptElements.push_back({place, copy});
}

bool CLdxFile::HasKept(Place place) const
{
    return std::any_of(m_keptElements.begin(), m_keptElements.end(),
                       [place](const KeptElement& kept) { return kept.place == place; });
}

void CLdxFile::WriteKept(Place place, xmlNodePtr parent) const
{
    for (const KeptElement& kept : m_keptElements) {
        if (kept.place != place) continue;
        // Copied anew for the target document each time, as the kept node is needed again by the
        // next Compose.
        if (xmlNodePtr copy = xmlDocCopyNode(kept.node, parent->doc, 1)) xmlAddChild(parent, copy);
    }
}

// A kept element wins over the library: the maths in it were never given to the source, so writing
// the source's own would lose them. With neither a library nor a kept element, the holder simply
// stays empty.
void CLdxFile::WriteMaths(xmlNodePtr holder) const
{
    const DataBlockMathsXml* maths = GetDataBlockMathsXml();
    if (HasKept(Place::Maths) || !maths || !maths->write)
        WriteKept(Place::Maths, holder);
    else
        maths->write(m_source, holder);
}

bool CLdxFile::HasDescriptors() const
{
    CChannelDescriptorBlock* descriptors = m_source->GetDescriptorBlock();
    return descriptors && !descriptors->IsEmpty();
}

// Builds the whole side file as it should now look. False means that there is nothing to store, or
// that no document could be created. The document is then not to be saved, and Write may delete
// the file.
bool CLdxFile::Compose(CXmlDocument& document) const
{
    if (!document.CreateNew()) return false;
    const bool modified = m_source->IsModified();
    xmlNodePtr root = document.CreateRoot("LDXFile");
    // Must agree with kNewestVersion, or the next read would judge the file by the wrong version.
    SetXmlAttribute(root, "Version", "1.5");
    // Written into a node outside the document first, since whether any maths exist helps decide
    // if a file is needed at all.
    xmlNodePtr maths = xmlNewNode(nullptr, BAD_CAST "Maths");
    WriteMaths(maths);
    CVideoBlock* videos = m_source->GetVideoBlock();
    if (!HasDescriptors() && !modified && m_keptElements.empty() && !maths->children && videos->IsEmpty()) {
        // The node was never linked to the document, so it has to be freed apart from it.
        xmlFreeNode(maths);
        document.Reset();
        return false;
    }
    // Descriptors in the source take the place of kept ones; the kept element goes back only when
    // the source has none.
    if (HasDescriptors()) {
        auto* exporter = dynamic_cast<CDescriptorXMLExporter*>(GetDescriptorImpExpRegistry().FindExporter(L".xml"));
        if (exporter) {
            exporter->SetDescriptorBlock(m_source->GetDescriptorBlock());
            exporter->WriteElement(AddXmlChild(root, "Descriptors"), CDescriptorXMLExporter::PlainDescriptors::Write);
        }
    } else {
        WriteKept(Place::Descriptors, root);
    }
    for (xmlNodePtr child = maths->children; child;) {
        // Fetched before the node is unlinked, because xmlUnlinkNode clears its next pointer.
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlAddChild(root, child);
        child = next;
    }
    xmlFreeNode(maths);
    // Videos skipped by a layers-only read go back as they were read.
    if (HasKept(Place::Videos)) {
        WriteKept(Place::Videos, root);
    } else if (!videos->IsEmpty()) {
        CVideoSourceExporter exporter(AddXmlChild(root, "Videos"));
        videos->Accept(&exporter);
    }
    if (modified || HasKept(Place::Layer)) {
        xmlNodePtr layers = AddXmlChild(root, "Layers");
        WriteKept(Place::Layer, layers);
        for (const auto& [name, layer] : m_source->GetLayerMap()) {
            if (layer->IsModified()) WriteLayer(layers, layer.get());
        }
        CDataLayer* details = m_source->GetDetailsLayer();
        if (details->IsModified()) WriteDetails(layers);
    }
    WriteKept(Place::Other, root);
    return true;
}

// The text is empty when there is nothing to store, so "nothing" can be remembered and compared
// like any other content.
std::string CLdxFile::ContentText() const
{
    CXmlDocument document;
    std::string text;
    if (m_source && Compose(document)) document.GetText(text);
    return text;
}

// Sets the text that Write compares with. Until this has been called, Write saves without
// comparing.
void CLdxFile::RememberContent()
{
    m_remembered = ContentText();
    m_hasRemembered = true;
}

// Returns true also when no file had to be touched. False means that there is no source, that a
// layer is being rebuilt, or that saving or deleting failed.
bool CLdxFile::Write()
{
    if (!m_source) return false;
    // A layer half rebuilt may lack markers it will have again (a write from
    // a message loop run meanwhile would lose them from the file).
    for (const auto& [name, layer] : m_source->GetLayerMap()) {
        const CMarkerBlock* markers = layer->PeekMarkerBlock();
        if (markers && markers->IsRebuilding()) return false;
    }
    CXmlDocument document;
    std::string text;
    const bool keep = Compose(document) && document.GetText(text);
    // Saving what was read (or last written) again would only reformat the
    // file, or write a logger's own side file over with the same values.
    if (m_hasRemembered && text == m_remembered) return true;
    if (!keep) {
        // Closing a log must not destroy a side file written by a newer
        // version (or damaged by hand) just because none of it was read.
        if (m_refused || !m_path.Exists()) return true;
        // Reached when the file exists, was not refused and the source has nothing left to store:
        // its old content would otherwise return at the next read.
        if (!m_path.Delete()) return false;
    } else if (!document.Save(m_path.GetString())) {
        return false;
    }
    // Updated only after the save or delete has worked, so a failed write is tried again the next
    // time instead of passing as unchanged.
    if (m_hasRemembered) m_remembered = text;
    return true;
}

void CLdxFile::WriteDetails(xmlNodePtr layers) const
{
    CChannelBlock* channels = m_source->GetDetailsLayer()->GetChannelBlock();
    std::vector<CDetailChannel*> details;
    for (const auto& entry : channels->GetChannelMap()) {
        auto* detail = dynamic_cast<CDetailChannel*>(entry.second.get());
        if (detail && detail->IsModified()) details.push_back(detail);
    }
    // Sorted by name in byte order, so that equal details give equal text whatever order the map
    // has; the comparison in Write relies on that.
    std::sort(details.begin(), details.end(), [](CDetailChannel* a, CDetailChannel* b) {
        return std::strcmp(a->GetId().GetNameA(), b->GetId().GetNameA()) < 0;
    });
    xmlNodePtr element = AddXmlChild(layers, "Details");
    for (CDetailChannel* detail : details) {
        // The element's name records the kind of detail, which ReadDetails uses to choose between
        // number and text.
        if (auto* numeric = dynamic_cast<CNumericDetailChannel*>(detail)) {
            xmlNodePtr node = AddXmlChild(element, "Numeric");
            tstring value;
            numeric->GetValueText(value);
            SetXmlAttribute(node, "Id", detail->GetId().GetNameA());
            SetXmlAttribute(node, "Value", value);
            SetXmlAttribute(node, "Unit", numeric->GetUnitName());
        } else {
            xmlNodePtr node = AddXmlChild(element, "String");
            tstring value;
            detail->FormatValue(value);
            SetXmlAttribute(node, "Id", detail->GetId().GetNameA());
            SetXmlAttribute(node, "Value", value);
        }
    }
}
