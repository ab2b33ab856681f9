#pragma once
// A bitmap from the deliverable's resources, loaded on first use, or one
// given by the caller (not owned) or loaded from a file.

#include "ui/properties/ResourceProperty.h"

class CBitmapResProperty : public CResourceProperty {
public:
    CBitmapResProperty(const char* name, int id, CNamedPropertyMap* map = nullptr);
    CBitmapResProperty(const CBitmapResProperty& other, CNamedPropertyMap* map);
    ~CBitmapResProperty() override;
    using CResourceProperty::operator=;

    HBITMAP GetBitmap();
    // 0 x 0 when nothing was loaded.
    SIZE* GetSize(SIZE* size);
    // The caller keeps the handle.
    void SetBitmap(HBITMAP bitmap);
    void LoadFromFile(const tstring& path);
    void ReleaseBitmap();

    bool SetValue(const int& id) override;
    bool HasValue() override { return m_value >= 0 || m_bitmap; }

private:
    // Holds a bitmap this property loaded and records its size.
    bool TakeLoaded(HBITMAP bitmap);

    HBITMAP m_bitmap = nullptr;
    bool m_owned = false;
    int m_width = 0;
    int m_height = 0;
};
