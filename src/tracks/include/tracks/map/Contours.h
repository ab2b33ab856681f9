#pragma once
// Contours of the track map: ranges along the track drawn as bands beside
// the track line (contour k lies k x 10 pixels to the side), collected by
// colour into materials so that each colour is one PolyPolygon call.

#include <windows.h>

#include <map>
#include <vector>

#include "tracks/map/RenderTree.h"

class CTrackPoint;

// Band geometry in model units, in the form PolyPolygon and PolyPolyline
// take it.
class CTMPolyMixin {
public:
    void Clear();
    // One band from one distance to another (metres, from <= to): a polygon
    // for widths above 1 pixel, else a polyline along its centre. The base
    // offset is in model units, the width in pixels, scale in model units
    // per pixel.
    void AddBand(float from, float to, int width, float baseOffset, float scale, CTrack* track);
    // The polygons filled (null pen, winding), or else the polylines.
    void Draw(HDC dc, COLORREF color);
    bool IsEmpty() const { return m_polygonCounts.empty() && m_polylineCounts.empty(); }
    const std::vector<POINT>& GetPolygonPoints() const { return m_polygonPoints; }
    const std::vector<INT>& GetPolygonCounts() const { return m_polygonCounts; }
    const std::vector<POINT>& GetPolylinePoints() const { return m_polylinePoints; }
    const std::vector<DWORD>& GetPolylineCounts() const { return m_polylineCounts; }

private:
    std::vector<POINT> m_polygonPoints;
    std::vector<INT> m_polygonCounts;
    std::vector<POINT> m_polylinePoints;
    std::vector<DWORD> m_polylineCounts;
};

// A track point moved sideways by a distance in model units (positive to
// the right of travel on screen).
POINT SidePoint(CTrackPoint& point, float offset);

struct CTMRange {
    float from;
    float to;
};

struct CTMColoredRange {
    float from;
    float to;
    COLORREF color;
};

class CTMContour : public CTMIDNode {
public:
    CTMContour(std::string id, int contourIndex) : CTMIDNode(std::move(id)), m_index(contourIndex) {}
    void Draw(const RECT&, HDC, int) override {}
    void Prune() override;

    int GetContourIndex() const { return m_index; }
    void AddRange(const CTMRange& range);
    void AddColoredRange(const CTMColoredRange& range);
    void AddBandsToMaterials();
    const std::vector<CTMRange>& GetRanges() const { return m_ranges; }
    const std::vector<CTMColoredRange>& GetColoredRanges() const { return m_coloredRanges; }

private:
    int m_index;
    std::vector<CTMRange> m_ranges;
    std::vector<CTMColoredRange> m_coloredRanges;
};

class CTMContourRoot : public CTMIDNodeContainer {
public:
    CTMContourRoot() : CTMIDNodeContainer("CTMContourRoot") {}
    // Contours are not laid out: their ranges go into the materials.
    void Update(DWORD, const RECT&, HDC) override {}
    void OnChildrenChanged() override;

    int GetSpacing() const { return m_spacing; }
    // The point moved sideways by index x spacing pixels, away from the
    // circuit's inside as the track's "Clockwise" attribute says.
    void OffsetPoint(POINT& out, CTrackPoint& point, float contourIndex);
    void RebuildMaterials();

private:
    int m_spacing = 10;
};

class CTMMaterial : public CTMRenderTreeNode, public CTMPolyMixin {
public:
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Prune() override;
    // One band of a contour, with the sizes scheme's "Material" width.
    void AddBand(float from, float to, int contourIndex);
};

class CTMDefColMaterial : public CTMMaterial {
public:
    void Draw(const RECT& rect, HDC dc, int printing) override;
};

class CTMCOLORREFMaterial : public CTMMaterial {
public:
    explicit CTMCOLORREFMaterial(COLORREF color) : m_color(color) {}
    void Draw(const RECT& rect, HDC dc, int printing) override;
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
};

class CTMMaterialsRoot : public CTMRenderTreeNode {
public:
    void Draw(const RECT& rect, HDC dc, int printing) override;
    void Prune() override;
    void AddChild(CTMRenderTreeNode* child) override;
    void InsertChildFirst(CTMRenderTreeNode* child) override;

    CTMMaterial* GetDefaultMaterial();
    CTMMaterial* GetColorMaterial(COLORREF color);
    CTMMaterial* FindColorMaterial(COLORREF color) const;

private:
    void Register(CTMRenderTreeNode* child);

    std::map<COLORREF, CTMCOLORREFMaterial*> m_colors;   // not owned
    CTMDefColMaterial* m_default = nullptr;             // not owned
};
