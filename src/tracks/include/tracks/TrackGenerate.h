#pragma once
// Track generation as the analysis offers it to the track editor: made by
// the analysis profile for the log of the current data and handed to the
// track manager's editor with the track, which calls it across the plug-in
// boundary (both modules come from one toolchain). The slot order is fixed.

#include "interfaces/plugin/IVivizOviPlugin.h"

class CTrack;
class ISession;
class IUnit;
class IVxlWindow;

class ITrackGenerate : public ITrackGenerateContext {
public:
    // Deletes the generator.
    virtual void Release() = 0;
    virtual ISession* GetSession() = 0;
    virtual CTrack* GetTrack() = 0;
    // The editor's working copy of the track.
    virtual void SetTrack(CTrack* track) = 0;
    // The unit of the source lap's distance; none without a lap.
    virtual IUnit* GetDistanceUnits() = 0;
    // The decimal places of the source lap's distance; 2 without a lap.
    virtual int GetDistanceQuantity() = 0;
    // A closed circuit: the editor then also generates and edits sections.
    virtual bool IsClosedTrack() = 0;
    // The generation dialog over the parent; 1 when a track was generated.
    virtual int GenerateTrack(IVxlWindow* parent) = 0;
    // The section generation dialog; on 1 the buffer (of size characters)
    // holds the name of the generated section category.
    virtual int GenerateSections(IVxlWindow* parent, wchar_t* buffer, int size) = 0;
    // Track (and sections) from the source lap without dialogs; 1 when done.
    virtual int Generate() = 0;
    virtual int GetHelpId() = 0;

protected:
    ~ITrackGenerate() = default;
};
