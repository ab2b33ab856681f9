#pragma once
// A writer of the exporter's source into one file kind. Owners delete
// exporters through their concrete (or kind-specific) class.

class IExporter {
public:
    // The extension handled, without the dot, lower case ("xml").
    virtual const wchar_t* GetExtension() = 0;
    // A name for the file-type lists of file dialogs.
    virtual const wchar_t* GetFilterName() = 0;
    // True when the file was written.
    virtual bool Export(const wchar_t* path) = 0;

protected:
    ~IExporter() = default;
};
