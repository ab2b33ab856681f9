#pragma once
// A reader of one file kind into the importer's target. Owners delete
// importers through their concrete (or kind-specific) class.

class IImporter {
public:
    // The extension handled, without the dot, lower case ("xml").
    virtual const wchar_t* GetExtension() = 0;
    // A name for the file-type lists of file dialogs.
    virtual const wchar_t* GetFilterName() = 0;
    // True when the file was read.
    virtual bool Import(const wchar_t* path) = 0;

protected:
    ~IImporter() = default;
};
