#pragma once
// The "Videos" element of a side file: one "View" (Name) per camera view,
// one "Source" (FileName, TimeOrigin in microseconds) per video file.

#include <libxml/tree.h>

#include "data/video/VideoBlock.h"

class CVideoSourceExporter : public IVideoVisitor {
public:
    explicit CVideoSourceExporter(xmlNodePtr parent) : m_parent(parent) {}

    void VisitView(CVideoView* view) override;
    void VisitSource(CVideoSource* source) override;
    void EndView(CVideoView* view) override;

private:
    xmlNodePtr m_parent;                // not owned
    xmlNodePtr m_viewElement = nullptr;   // not owned
};

// Adds the views and sources of a "Videos" element to the block; elements
// without their name attribute are skipped.
void ReadVideoSources(xmlNodePtr videos, CVideoBlock* block);
