#pragma once
// The play control of a video window, as the video window sees it: it is
// told of new ranges, positions and playback states, and shown or hidden
// with the window's wish to notify it.

class CVxlVideo;

class IVxlVideoControl {
public:
    virtual CVxlVideo* GetVideo() = 0;
    // Stores the video (not owned); nothing else happens.
    virtual void SetVideo(CVxlVideo* video) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetVisible(bool visible) = 0;
    // Sets up the position range for a new file, then UpdatePosition.
    virtual void ResetRange() = 0;
    virtual void UpdatePosition() = 0;
    // Enables the control and follows the playback by the video's state.
    virtual void UpdateState() = 0;

protected:
    ~IVxlVideoControl() = default;
};
