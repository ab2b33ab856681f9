#pragma once
// The named pixel sizes a track map draws with: "Material" (width of a
// contour band), "Cursor" (diameter of a cursor disc) and "Detail" (pen
// width of marker ticks). Observers hear of every change with 0x100.

#include <map>
#include <string>

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "interfaces/notify/SubjectTypes.h"
#include "tracks/TrackSections.h"

constexpr DWORD kSizesChanged = 0x100;

class CSizesScheme : public CTrackSubject {
public:
    using SizeMap = std::map<std::string, int>;

    CSizesScheme() = default;
    CSizesScheme(int material, int cursor, int detail);
    virtual ~CSizesScheme();

    int GetTypeId() override { return kSizesSchemeTypeId; }
    // 0 for a name the scheme does not hold.
    int GetSize(const char* name) const;
    void SetSize(const char* name, int value);
    void CopyFrom(const CSizesScheme& other);
    void SetSizes(const SizeMap& sizes);
    const SizeMap& GetSizes() const { return m_sizes; }

    // A child "SizeScheme" with one "SizeSchemeEntry" ("Name", "INTValue")
    // per size, in name order.
    void Save(IChunkWriter* writer) const;
    // Sets the sizes of the first "SizeScheme" child; entries that do not
    // read are skipped and names it lacks keep their values.
    bool Load(IChunkReader* reader);

private:
    SizeMap m_sizes;
};

constexpr const char* kMaterialSize = "Material";
constexpr const char* kCursorSize = "Cursor";
constexpr const char* kDetailSize = "Detail";

// The shared presets, made on first use and kept for the module's life.
CSizesScheme* GetSmallSizesScheme();
CSizesScheme* GetMediumSizesScheme();
CSizesScheme* GetLargeSizesScheme();
