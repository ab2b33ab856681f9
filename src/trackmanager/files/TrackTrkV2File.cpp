/*
 * Writes a track as a tree of named chunks in memory and reads such a tree back. Export puts the
 * version and three attribute groups first, then the points if the track has a map, then the
 * section categories with their markers, types and sections. Sections refer to markers by name, so
 * a reader has to have the markers before it can build the sections. Import refuses a damaged tree
 * or a wrong root, but after that it skips parts that are missing or incomplete and keeps the
 * rest. Both directions need a track attached beforehand.
 */
#include "trackmanager/TrackTrkV2File.h"

#include <cstring>
#include <vector>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "TrackManagerStrings.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

constexpr const char* kRoot = "VexloTrackV2";
constexpr int kPointRecordSize = 16;
constexpr const char* kEditedByHandKey = "EditedByHand";

// One "PointData" record: x, y (1e-4 m), distance (m), heading (rad).
struct PointRecord {
    int32_t x;
    int32_t y;
    float distance;
    float heading;
};
// Records are written and read as one raw block, so the struct's size and field order are the file
// format: four fields of 4 bytes make 16.
static_assert(sizeof(PointRecord) == kPointRecordSize);

void WriteAttributes(const CTrackAttributeMap& attributes, IChunkWriter* chunk)
{
    for (const auto& [name, attribute] : attributes.GetAttributes()) attribute->Save(name.c_str(), chunk);
}

// The track's own attributes decide which keys are looked up, so a key that the track does not
// know is never asked for.
void ReadAttributes(const CTrackAttributeMap& attributes, IChunkReader* chunk)
{
    for (const auto& [name, attribute] : attributes.GetAttributes()) attribute->Load(name.c_str(), chunk);
}

void WriteTypeList(IChunkWriter* parent, const tstring_list& types)
{
    IChunkWriter* list = parent->CreateChild("SectionTypes");
    for (const tstring& type : types) list->CreateChild("SectionType")->WriteTString("Name", type);
}

void WritePoints(const CTrack& track, IChunkWriter* root)
{
    const CTrackPointList& points = track.GetPoints();
    std::vector<PointRecord> records;
    records.reserve(points.size());
    for (const CTrackPoint& point : points)
        records.push_back({static_cast<int32_t>(point.x), static_cast<int32_t>(point.y), point.distance, point.GetHeading()});
    IChunkWriter* chunk = root->CreateChild("Model")->CreateChild("Points");
    // ReadPoints sizes its buffer from this count, so it must match the number of records in the
    // blob.
    chunk->WriteInt("NumPoints", static_cast<int>(records.size()));
    chunk->WriteBlob("PointData", static_cast<int>(records.size() * sizeof(PointRecord)), records.data());
}

void WriteCategory(const CTrackSectionCat& category, IChunkWriter* chunk)
{
    chunk->WriteTString("Name", category.GetName());
    // Written only when set: a file of sections as they were made stays as
    // other programs write it.
    if (category.IsEditedByHand()) chunk->WriteBool(kEditedByHandKey, true);
    // Markers are written ahead of the sections because ReadCategory resolves each section's ends
    // against the markers it has already read.
    IChunkWriter* markers = chunk->CreateChild("Markers");
    for (const CTrackMarker* marker : category.GetMarkers()) {
        IChunkWriter* entry = markers->CreateChild("Marker");
        entry->WriteTString("Name", marker->GetName());
        entry->WriteFloat("AbsDist", marker->GetPosition());
    }
    WriteTypeList(chunk, category.GetSectionTypes());
    IChunkWriter* sections = chunk->CreateChild("Sections");
    for (const CTrackSection* section : category.GetSections()) {
        IChunkWriter* entry = sections->CreateChild("Section");
        entry->WriteTString("Name", section->GetName());
        // An end is stored as the marker's name, not its position. A section without a start or
        // end marker is written without that key.
        if (const CTrackMarker* start = section->GetStartMarker()) entry->WriteTString("Marker1Name", start->GetName());
        if (const CTrackMarker* end = section->GetEndMarker()) entry->WriteTString("Marker2Name", end->GetName());
        WriteTypeList(entry, section->GetTypes());
    }
}

// The search moves the parent's own child position. Do not call it on a chunk whose children a
// loop is still walking; ReadSections calls it on the child instead.
IChunkReader* FirstChildNamed(IChunkReader* parent, const char* name)
{
    for (IChunkReader* child = parent->GetFirstChild(); child; child = parent->GetNextChild()) {
        if (child->IsNamed(name)) return child;
    }
    return nullptr;
}

// The non-empty "Name" of each child called childName.
tstring_list ReadNames(IChunkReader* list, const char* childName)
{
    tstring_list names;
    for (IChunkReader* child = list->GetFirstChild(); child; child = list->GetNextChild()) {
        tstring name;
        if (child->IsNamed(childName) && child->ReadTString("Name", name, true)) names.push_back(name);
    }
    return names;
}

void ReadPoints(CTrack& track, IChunkReader* root, size_t fileSize)
{
    IChunkReader* model = FirstChildNamed(root, "Model");
    IChunkReader* points = model ? FirstChildNamed(model, "Points") : nullptr;
    int count = 0;
    // Each early return leaves the track's points as they were.
    if (!points || !points->ReadInt("NumPoints", count) || count < 1) return;
    // No record can be larger than the file it came from.
    if (static_cast<size_t>(count) > fileSize / kPointRecordSize) return;
    // The check above bounds this allocation: a file of 1600 bytes allows at most 100 records. As
    // ImportBytes limits the file to 0x7FFFFFFF bytes, the product of count and record size below
    // also fits in an int.
    std::vector<PointRecord> records(static_cast<size_t>(count));
    if (!points->ReadBlob("PointData", count * kPointRecordSize, records.data())) return;
    CTrackPointList list;
    list.reserve(records.size());
    for (const PointRecord& record : records) list.emplace_back(POINT{record.x, record.y}, record.distance, record.heading);
    track.SetPoints(list);
}

// Maps the default category's older names to the current one. Version 200 with "Default Sections"
// and version 210 with "Sections" are renamed; version 210 with "Default Sections" is left alone.
tstring RenamedForVersion(const tstring& name, int version)
{
    if (version <= 200 && name == L"Default Sections") return GetDefaultSectionCategoryName();
    if (version == 210 && name == L"Sections") return GetDefaultSectionCategoryName();
    return name;
}

CTrackMarkerOwners ReadMarkers(IChunkReader* list)
{
    CTrackMarkerOwners markers;
    for (IChunkReader* child = list->GetFirstChild(); child; child = list->GetNextChild()) {
        tstring name;
        float position = 0.0f;
        // A marker needs both a name and a position, otherwise it is left out.
        if (child->IsNamed("Marker") && child->ReadTString("Name", name, true) && child->ReadFloat("AbsDist", position))
            markers.push_back(std::make_unique<CTrackMarker>(name, position));
    }
    return markers;
}

// When several markers share a name, the first in file order is found.
CTrackMarker* FindIn(const CTrackMarkerOwners& markers, const tstring& name)
{
    for (const auto& marker : markers) {
        if (marker->GetName() == name) return marker.get();
    }
    return nullptr;
}

// The sections are built on plain pointers to these markers, so the markers must outlive them.
// ReadCategory hands both to the same category.
CTrackSectionOwners ReadSections(IChunkReader* list, const CTrackMarkerOwners& markers)
{
    CTrackSectionOwners sections;
    for (IChunkReader* child = list->GetFirstChild(); child; child = list->GetNextChild()) {
        if (!child->IsNamed("Section")) continue;
        IChunkReader* types = FirstChildNamed(child, "SectionTypes");
        tstring name, first, second;
        if (!child->ReadTString("Name", name, true) || !child->ReadTString("Marker1Name", first, true) ||
            !child->ReadTString("Marker2Name", second, true))
            continue;
        CTrackMarker* start = FindIn(markers, first);
        CTrackMarker* end = FindIn(markers, second);
        // A section whose start or end names no known marker is dropped, while the others are
        // still read.
        if (!start || !end) continue;
        auto section = std::make_unique<CTrackSection>(name, start, end);
        // The type list is optional here, unlike the three lists of a category.
        if (types) section->SetTypes(ReadNames(types, "SectionType"));
        sections.push_back(std::move(section));
    }
    return sections;
}

// The category of one "SectionCategory" chunk, or none when it lacks a name
// or one of its three lists.
std::unique_ptr<CTrackSectionCat> ReadCategory(IChunkReader* chunk, int version)
{
    tstring name;
    if (!chunk->ReadTString("Name", name, true)) return nullptr;
    bool markersSeen = false, typesSeen = false, sectionsSeen = false;
    CTrackMarkerOwners markers;
    tstring_list types;
    CTrackSectionOwners sections;
    // The walk ends as soon as all three lists are found, and only the first chunk of each kind is
    // used.
    for (IChunkReader* child = chunk->GetFirstChild(); child && !(markersSeen && typesSeen && sectionsSeen);
         child = chunk->GetNextChild()) {
        if (!markersSeen && child->IsNamed("Markers")) {
            markers = ReadMarkers(child);
            markersSeen = true;
        } else if (!typesSeen && child->IsNamed("SectionTypes")) {
            types = ReadNames(child, "SectionType");
            typesSeen = true;
        } else if (!sectionsSeen && child->IsNamed("Sections")) {
            // Uses the markers read so far, so the "Markers" chunk has to come before this one.
            sections = ReadSections(child, markers);
            sectionsSeen = true;
        }
    }
    auto category = std::make_unique<CTrackSectionCat>(RenamedForVersion(name, version));
    category->BeginUpdate();
    // Moving the list passes on ownership without moving the markers themselves, so the pointers
    // held by the sections stay good. The markers go in before the sections that refer to them.
    category->SetMarkers(std::move(markers));
    category->SetSectionTypes(types);
    category->SetSections(std::move(sections));
    if (!(markersSeen && typesSeen && sectionsSeen)) return nullptr;
    category->EndUpdate();
    category->MergeCloseMarkers();
    bool edited = false;
    // Applied last, so that the file's value stands after the setters and the merge.
    if (chunk->ReadBool(kEditedByHandKey, edited)) category->SetEditedByHand(edited);
    return category;
}

void ReadCategories(CTrack& track, IChunkReader* root, int version)
{
    IChunkReader* cats = FirstChildNamed(root, "SectionCats");
    if (!cats) return;
    for (IChunkReader* child = cats->GetFirstChild(); child; child = cats->GetNextChild()) {
        if (!child->IsNamed("SectionCategory")) continue;
        // A category that cannot be read is skipped, and the walk goes on to the next.
        if (std::unique_ptr<CTrackSectionCat> category = ReadCategory(child, version))
            track.AddSectionCategory(std::move(category));
    }
    tstring defaultName;
    // The default is looked up among the track's categories, so they all have to be added first. A
    // name that matches none leaves the default unchanged.
    if (cats->ReadTString("DefaultSectCat", defaultName, true)) {
        if (CTrackSectionCat* category = track.FindSectionCategory(defaultName)) track.SetDefaultSectionCategory(category);
    }
}

} // namespace

const wchar_t* CTrackTrkV2Exporter::GetFilterName()
{
    // Kept in a member because the caller receives a bare pointer to the text, which holds until
    // the next call replaces it.
    m_filterName = LoadResourceString(IDS_TRACKMGR_TRACK_FILTER);
    return m_filterName.c_str();
}

bool CTrackTrkV2Exporter::Write(std::string& bytes)
{
    if (!m_track) return false;
    CMemBlobStream stream;
    CMemBlobChunkWriter root(kRoot, stream);
    root.WriteInt("Version", kTrackFileVersion);
    WriteAttributes(m_track->GetDetails(), root.CreateChild("Details"));
    WriteAttributes(m_track->GetModelAttrs(), root.CreateChild("ModelAttrs"));
    WriteAttributes(m_track->GetGenerateParams(), root.CreateChild("GenerateParams"));
    // A track without a map gets no "Model" chunk, and ReadPoints accepts its absence.
    if (!m_track->HasNoMap()) WritePoints(*m_track, &root);
    IChunkWriter* cats = root.CreateChild("SectionCats");
    if (const CTrackSectionCat* category = m_track->GetDefaultSectionCategory())
        cats->WriteTString("DefaultSectCat", category->GetName());
    for (const CTrackSectionCat* category : m_track->GetSectionCategories())
        WriteCategory(*category, cats->CreateChild("SectionCategory"));
    // The writer must be flushed before the stream's data is copied out.
    root.Flush();
    const std::vector<uint8_t>& data = stream.GetData();
    bytes.assign(data.begin(), data.end());
    return true;
}

const wchar_t* CTrackTrkV2Importer::GetFilterName()
{
    m_filterName = LoadResourceString(IDS_TRACKMGR_TRACK_FILTER);
    return m_filterName.c_str();
}

bool CTrackTrkV2Importer::ImportBytes(const std::string& bytes)
{
    // The upper limit is the largest int, 2147483647, because the size is cast to int for
    // WriteBytes.
    if (!m_track || bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
    CMemBlobStream stream;
    stream.WriteBytes(static_cast<int>(bytes.size()), bytes.data());
    // Writing leaves the stream at its end, so it goes back to the start for the reader.
    stream.Rewind();
    CMemBlobChunkReader root(stream);
    // A damaged tree is refused whole: the reader checked every length and
    // count against the bytes.
    if (!root.IsValid() || !root.IsNamed(kRoot)) return false;
    // Stands for a file that has no "Version" key.
    int version = kTrackFileVersionUnstated;
    root.ReadInt("Version", version);
    bool detailsSeen = false, modelSeen = false, generateSeen = false;
    // The three groups may come in any order. The first of each is used, and a missing one leaves
    // the track's values as they are.
    for (IChunkReader* child = root.GetFirstChild(); child && !(detailsSeen && modelSeen && generateSeen);
         child = root.GetNextChild()) {
        if (!detailsSeen && child->IsNamed("Details")) {
            ReadAttributes(m_track->GetDetails(), child);
            detailsSeen = true;
        } else if (!modelSeen && child->IsNamed("ModelAttrs")) {
            ReadAttributes(m_track->GetModelAttrs(), child);
            modelSeen = true;
        } else if (!generateSeen && child->IsNamed("GenerateParams")) {
            ReadAttributes(m_track->GetGenerateParams(), child);
            generateSeen = true;
        }
    }
    // These calls start their own walk over the root's children, so they come after the loop. The
    // file size is passed on to limit the point count.
    ReadPoints(*m_track, &root, bytes.size());
    ReadCategories(*m_track, &root, version);
    return true;
}
