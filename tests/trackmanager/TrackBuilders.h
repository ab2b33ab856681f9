#pragma once
// Tracks built through the model's own operations, for the file tests.

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "tracks/Track.h"
#include "tracks/TrackSections.h"

struct MarkerSpec {
    const wchar_t* name;
    float position;
};

struct SectionSpec {
    const wchar_t* name;
    const wchar_t* start;
    const wchar_t* end;
    std::vector<std::wstring> types;
};

// A category of the given markers, types and sections, added to the track.
inline CTrackSectionCat* AddCategory(CTrack& track, const wchar_t* name, std::initializer_list<MarkerSpec> markers,
                                     std::initializer_list<const wchar_t*> types, std::initializer_list<SectionSpec> sections)
{
    auto category = std::make_unique<CTrackSectionCat>(name);
    category->BeginUpdate();
    for (const MarkerSpec& marker : markers) category->AddMarker(std::make_unique<CTrackMarker>(marker.name, marker.position));
    for (const wchar_t* type : types) category->AddSectionType(type);
    for (const SectionSpec& spec : sections) {
        auto section = std::make_unique<CTrackSection>(spec.name, category->FindMarker(spec.start), category->FindMarker(spec.end));
        for (const std::wstring& type : spec.types) section->AddType(type.c_str());
        category->AddSection(std::move(section));
    }
    category->EndUpdate();
    return track.AddSectionCategory(std::move(category));
}

inline CTrackPointList Points(std::initializer_list<CTrackPoint> points)
{
    return CTrackPointList(points);
}

// A round lap of that length counter-clockwise from its rightmost point, in
// that many equal steps (the last point closes it).
inline CTrackPointList RoundLapPoints(double length, int steps)
{
    CTrackPointList points;
    const double radius = length / (2.0 * std::numbers::pi);
    for (int i = 0; i <= steps; ++i) {
        const double a = 2.0 * std::numbers::pi * i / steps;
        points.emplace_back(POINT{std::lround(radius * std::cos(a) * 1e4), std::lround(-radius * std::sin(a) * 1e4)},
                            static_cast<float>(length * i / steps), static_cast<float>(a + std::numbers::pi / 2));
    }
    return points;
}

// Marker positions of a category, in its order.
inline std::vector<float> Positions(const CTrackSectionCat& category)
{
    std::vector<float> positions;
    for (const CTrackMarker* marker : category.GetMarkers()) positions.push_back(marker->GetPosition());
    return positions;
}

// "name start-end types" of each section, in the category's order.
inline std::vector<std::wstring> Describe(const CTrackSectionCat& category)
{
    std::vector<std::wstring> lines;
    for (const CTrackSection* section : category.GetSections()) {
        std::wstring line = section->GetName() + L" ";
        line += section->GetStartMarker() ? section->GetStartMarker()->GetName() : L"-";
        line += L">";
        line += section->GetEndMarker() ? section->GetEndMarker()->GetName() : L"-";
        for (const tstring& type : section->GetTypes()) line += L" " + type;
        lines.push_back(line);
    }
    return lines;
}

// A closed round lap of 1000 m (a point every 10 m), markers A at 100 m and
// B at 900 m: "Main" from A to B, "Over" from B across the line to A.
inline void RoundLapWithTwoSections(CTrack& track)
{
    track.SetLength(1000.0f);
    track.SetClosed(true);
    track.SetPoints(RoundLapPoints(1000.0, 100));
    AddCategory(track, L"Default", {{L"A", 100.0f}, {L"B", 900.0f}}, {},
                {{L"Main", L"A", L"B", {}}, {L"Over", L"B", L"A", {}}});
}
