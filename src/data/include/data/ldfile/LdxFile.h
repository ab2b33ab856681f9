#pragma once
// The side file (.ldx) of a log: what the user or the analysis added that
// the log file cannot hold: the log's own descriptors, its local maths, its
// videos, the marker groups and range offsets of its layers, and edited
// details. XML 1.0 in UTF-8, root "LDXFile" of version up to "1.5".
//
// Sections this system does not interpret (maths without the maths library,
// unknown elements) and sections a layers-only read skipped are kept as read
// and written back unchanged, so a save never loses them. The videos are
// read into the source's video block and written from it. The layers' modified
// marker groups, their range groups' offsets and the flags set by hand on
// their ranges are read into the layers and written from them.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/tpath.h"
#include "data/files/XmlDocument.h"

class CDataLayer;
class CDataSource;
class CHandSetRangeFlags;
class CMarker;
class CMarkerBlock;
class CMarkerGroup;
class CRangeBlock;

class CLdxFile {
public:
    // Section mask of a read.
    static constexpr int kDescriptorsAndMaths = 1;
    static constexpr int kVideos = 2;
    static constexpr int kLayers = 4;

    CLdxFile(CDataSource* source, const tpath& path);
    ~CLdxFile();
    CLdxFile(const CLdxFile&) = delete;
    CLdxFile& operator=(const CLdxFile&) = delete;

    const tpath& GetPath() const { return m_path; }
    // major x 10 + minor of the last file read; 0 before any read.
    int GetVersionRead() const { return m_versionRead; }

    // Parses the file into the source: everything, or only the layers.
    // False (nothing changed) when the file is missing, unreadable or too new;
    // a file there that is not read is said in the log.
    bool Read(bool layersOnly);
    // The folder was listed and holds no such file: reading then looks for
    // none (under Wine each name not found costs a scan of the folder).
    void SetListedAbsent() { m_listedAbsent = true; }
    bool ReadDocument(xmlNodePtr root, int sectionMask);
    // From here on only a change is saved: Write leaves the file alone while
    // the source would write what it holds now (or, for a missing file,
    // while nothing is to be kept).
    void RememberContent();
    // Writes the file from the source, or deletes it when nothing is left to
    // keep; a file the last read refused (newer or unparsable) is never
    // deleted. False when the file could not be written or deleted, and while
    // a layer's markers and ranges are being rebuilt (never half of them).
    bool Write();
    // The layer's marker group of that name as the file held it when read
    // (its logger's beacons, say), in place of its markers now, marked
    // modified; false (nothing changed) when the file held no such group.
    bool RestoreMarkerGroup(CDataLayer* layer, const tstring& name);

private:
    enum class Place { Descriptors, Maths, Videos, Layer, Other };
    struct KeptElement {
        Place place;
        xmlNodePtr node;   // owned by m_kept
    };

    // Tells the log manager that the file was not read, and why.
    void SayNotRead(const tstring& reason) const;
    void ReadLayers(xmlNodePtr element);
    bool ReadLayer(xmlNodePtr element, CDataLayer* layer);
    // All groups of the block or none: a marker that cannot be read leaves
    // every group as it was.
    bool ReadMarkerBlock(xmlNodePtr element, CMarkerBlock* block, CDataLayer* layer);
    // The markers of a "MarkerGroup" element, and the parent paths of those
    // that name one; false when one cannot be read.
    static bool ReadMarkers(xmlNodePtr group, CDataLayer* layer, std::vector<std::unique_ptr<CMarker>>& markers,
                            std::vector<std::pair<tstring, CMarker*>>& parents);
    // The markers read replace the group's, read as modified.
    static void PutMarkers(CMarkerGroup* group, std::vector<std::unique_ptr<CMarker>> markers);
    // A copy of a group element read, for RestoreMarkerGroup; more adds the
    // markers of a further element of the same name to the copy kept.
    void KeepReadGroup(CDataLayer* layer, xmlNodePtr element, bool more);
    // Each marker's parent by its path, unless that would make a loop.
    static void SetParents(CMarkerBlock* block, const std::vector<std::pair<tstring, CMarker*>>& parents);
    void ReadRangeBlock(xmlNodePtr element, CRangeBlock* block);
    static void ReadRangeFlags(xmlNodePtr element, const tstring& groupName, CHandSetRangeFlags& flags);
    void WriteLayer(xmlNodePtr layers, CDataLayer* layer) const;
    void WriteRangeBlock(xmlNodePtr layer, const CRangeBlock& ranges) const;
    void ReadDetails(xmlNodePtr element, CDataLayer* details);
    void Keep(Place place, xmlNodePtr element);
    bool HasKept(Place place) const;
    // Copies of the kept elements of that place under the parent.
    void WriteKept(Place place, xmlNodePtr parent) const;
    // The source's maths (or the element kept from reading) as children of
    // the holder.
    void WriteMaths(xmlNodePtr holder) const;
    void WriteDetails(xmlNodePtr layers) const;
    bool HasDescriptors() const;
    // The file the source would write, in the document; false (and no
    // document) when nothing is left to keep.
    bool Compose(CXmlDocument& document) const;
    // Compose's text; empty when nothing is left to keep.
    std::string ContentText() const;

    CDataSource* m_source;   // not owned
    tpath m_path;
    int m_versionRead = 0;
    bool m_refused = false;   // the last read found a file it could not read
    bool m_listedAbsent = false;
    CXmlDocument m_kept;
    std::vector<KeptElement> m_keptElements;
    struct ReadGroup {
        tstring layer;
        tstring name;
        xmlNodePtr node;   // owned by m_readGroups
    };
    CXmlDocument m_readGroups;
    std::vector<ReadGroup> m_readGroupElements;
    // The text last read or written (empty: nothing kept), once remembered.
    bool m_hasRemembered = false;
    std::string m_remembered;
};
