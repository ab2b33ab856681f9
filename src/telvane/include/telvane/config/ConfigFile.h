#pragma once
// The INI-style settings library: groups headed "[name]" holding variables
// "name = value ; comment". A file read and written back keeps its layout
// (blank lines, comment lines, end-of-line comments, spacing), values are
// typed by how they are written and keep that notation, and every error goes
// to one replaceable handler.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace config_file {

// Receives the error code and a detail text; the operation then goes on.
using ErrorHandler = void (*)(int* code, const std::string& detail);

enum ValueType { None = 0, String = 1, Binary = 2, Octal = 3, Decimal = 4, Hex = 5, Fixed = 6, Scientific = 7 };

enum ErrorCode {
    kGroupAlreadyExists = 1,
    kErrorOpeningFile = 2,
    kEmptyFileName = 3,
    kDuplicateGroupName = 4,
    kGroupNameFormatError = 5,
    kVariableAlreadyExists = 101,
    kVariableNameFormatError = 102,
    kBinaryValueTooLarge = 201,
    kUnknownValueType = 202,
    kInvalidTypeConversion = 203,
    kValueOutOfRange = 204,
};

const char* ErrorText(int code);

// The default handler: writes "Config File Error: <text>: <detail>" to the
// standard error stream. It does not end the process: the library runs
// inside a host program that must survive a bad settings file.
void ReportConfigError(int* code, const std::string& detail);

class LineReader;

class CommonAttributes {
public:
    virtual ~CommonAttributes() = default;
    virtual void SetErrorHandler(ErrorHandler handler) { errorHandler = handler; }
    virtual void SetKeepLayout(int flag) { keepLayout = flag; }

    ErrorHandler GetErrorHandler() const { return errorHandler; }
    int GetKeepLayout() const { return keepLayout; }

protected:
    void RaiseError(int code, const std::string& detail) const;

    ErrorHandler errorHandler = nullptr;
    int keepLayout = 1;
};

class ConfigVariable : public CommonAttributes {
public:
    ConfigVariable() = default;

    void SetInt(int value);
    void SetDouble(double value);
    void SetString(const std::string& value);
    void SetComment(const std::string& spacing, const std::string& newComment);
    void SetName(const std::string& newName) { name = newName; }
    void SetCommentText(const std::string& newComment) { comment = newComment; }

    ValueType GetType() const { return type; }
    const std::string& GetName() const { return name; }
    const std::string& GetWrittenText() const { return writtenText; }
    const std::string& GetText() const { return text; }
    double GetDouble() const { return doubleValue; }
    int GetInt() const { return intValue; }
    const std::string& GetComment() const { return comment; }
    const std::string& GetAfterValue() const { return afterValue; }

private:
    friend class VariableGroup;
    friend class ConfigFile;

    // Reads one variable, skipping blank and comment lines before it. False
    // at a line that is not a variable (kept in pendingLine) or at the end.
    bool Read(LineReader& reader, std::string& collected);
    void ReadValue(LineReader& reader);
    void ReadQuotedValue(LineReader& reader, const std::string& afterQuote);
    void ReadPlainValue(const std::string& line);
    void Write(FILE* file) const;
    void Reset();

    ValueType type = None;
    std::string name;
    std::string writtenText;
    std::string text;
    double doubleValue = 0;
    int intValue = 0;
    std::string comment;
    std::string beforeName;
    std::string beforeEquals;
    std::string afterEquals;
    std::string afterValue;
    std::string pendingLine;
};

class VariableGroup : public CommonAttributes {
public:
    VariableGroup() = default;
    explicit VariableGroup(const std::string& groupName) : name(groupName) {}

    void SetErrorHandler(ErrorHandler handler) override;
    void SetKeepLayout(int flag) override;

    bool AddVariable(const std::string& variableName, int value, const std::string& variableComment);
    bool AddVariable(const std::string& variableName, const std::string& value, const std::string& variableComment);
    // The variable, or the shared null variable for an unknown name.
    ConfigVariable* FindVariable(const std::string& variableName);
    static ConfigVariable* NullVariable();

    const std::string& GetName() const { return name; }
    const std::string& GetPendingLine() const { return pendingLine; }
    std::vector<ConfigVariable>& Variables() { return variables; }
    const std::string& GetTrailer() const { return trailer; }
    const std::string& GetBeforeHeader() const { return beforeHeader; }

private:
    friend class ConfigFile;

    ConfigVariable* AddNew(const std::string& variableName);
    bool ReadHeader(LineReader& reader);
    void ReadVariables(LineReader& reader);
    void Write(FILE* file) const;
    void Assign(const VariableGroup& read);
    void Merge(const VariableGroup& read);
    void Reset();

    std::string name;
    std::vector<ConfigVariable> variables;
    std::map<std::string, size_t> index;
    std::string trailer = "\n";
    std::string beforeHeader;
    std::string afterHeader;
    std::string insideBefore;
    std::string insideAfter;
    std::string pendingLine;
    bool pendingReported = false;
};

class ConfigFile : public CommonAttributes {
public:
    ConfigFile();

    void SetErrorHandler(ErrorHandler handler) override;
    void SetKeepLayout(int flag) override;

    // Reads the file; each group read replaces (merge false) or updates
    // (merge true) the group of that name; other groups stay. False only when
    // the file cannot be opened or no name is known.
    bool Load(const std::string& path, bool merge);
    bool Save(const std::string& path);
    bool AddGroup(const std::string& groupName);
    // The group, or the shared null group for an unknown name.
    VariableGroup* FindGroup(const std::string& groupName);
    static VariableGroup* NullGroup();
    void SetFileName(const std::string& path) { fileName = path; }
    const std::string& GetFileName() const { return fileName; }
    std::vector<VariableGroup>& Groups() { return groups; }
    void Clear();

private:
    std::string fileName;
    std::vector<VariableGroup> groups;
    std::map<std::string, size_t> index;
};

// Part of the library's finalisation: the null variable and group go.
void DestroyNullEntries();

}  // namespace config_file
