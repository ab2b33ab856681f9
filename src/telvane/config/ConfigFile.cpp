/*
 * Parses text made of bracketed group headers and name=value lines into groups of typed variables,
 * and writes them back with the blanks and comments around them. Loading goes downward: a group
 * reads its header, then reads variables until a line is not one, and each variable reads its own
 * value. The line that stopped a reader is handed back up in pendingLine, so the next header is
 * not lost. Groups and variables sit in file order, with an index from name to position. A failed
 * lookup returns a shared null object, recognised by its address, and errors go to the installed
 * handler.
 */
#include "telvane/config/ConfigFile.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace config_file {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// An empty line counts as blank too, since no character in it says otherwise.
bool IsBlankLine(const std::string& line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

size_t FirstNonBlank(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return i;
}

// The first character that is not blank decides; a line without one is not a comment.
bool IsCommentLine(const std::string& line)
{
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == ';';
    }
    return false;
}

// A closing bracket must follow the opening one: "[a] x" is a header, "[a" is not.
bool IsGroupHeader(const std::string& line)
{
    const size_t first = FirstNonBlank(line);
    return first < line.size() && line[first] == '[' && line.find(']', first) != std::string::npos;
}

// Splits the trailing blanks off a text.
std::string CutTrailingBlanks(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    std::string blanks = text.substr(end);
    text.erase(end);
    return blanks;
}

// Cuts in place and hands back what it cut, so the returned blanks followed by the remaining text
// give the original again.
std::string CutLeadingBlanks(std::string& text)
{
    const size_t first = FirstNonBlank(text);
    std::string blanks = text.substr(0, first);
    text.erase(0, first);
    return blanks;
}

// "%.16e" with the exponent as its sign and three digits, whatever the C
// runtime prints.
std::string FormatScientific(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16e", value);
    std::string text = buffer;
    const size_t e = text.find_first_of("eE");
    // Infinity and NaN print without an exponent and are returned as they are.
    if (e == std::string::npos) return text;
    // The number after the letter is parsed and printed again to fix its width: "e-05" gives -5
    // and then "e-005".
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::snprintf(buffer, sizeof buffer, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text.substr(0, e) + buffer;
}

// Reads a decimal real at the start of the text (no hexadecimal reals, no
// infinities): the end pointer says how much was read.
double ReadDecimalReal(const std::string& text, const char** end)
{
    size_t i = FirstNonBlank(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // strtod also accepts words such as "inf" and "nan", so a digit or a point is required here
    // before it is called.
    const bool digitOrPoint = i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
    if (!digitOrPoint) {
        if (end) *end = text.c_str() + start;
        return 0;
    }
    std::string number = text;
    // Cutting the copy after the 0 keeps strtod from reading a hexadecimal real: "0x1F" becomes
    // "0", which gives 0 with the end at the x.
    if (i + 1 < number.size() && number[i] == '0' && (number[i + 1] == 'x' || number[i + 1] == 'X')) {
        number.erase(i + 1);
    }
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // The copy is the text itself or a front part of it, so an offset in one is valid in the
    // other.
    if (end) *end = text.c_str() + (stop - number.c_str());
    return value;
}

}  // namespace

// Lines end at LF or CR; the other one of a pair right after is consumed.
class LineReader {
public:
    // The file is borrowed: the caller keeps it open while reading and closes it afterwards.
    explicit LineReader(FILE* file) : m_file(file) {}
    // Returns false only if the file ends before any character is read, so a last line without a
    // line end is still delivered. The line end itself is not part of the result.
    bool Read(std::string& line)
    {
        line.clear();
        int c = std::fgetc(m_file);
        if (c == EOF) return false;
        while (c != EOF && c != '\n' && c != '\r') {
            line.push_back(static_cast<char>(c));
            c = std::fgetc(m_file);
        }
        if (c == '\n' || c == '\r') {
            const int next = std::fgetc(m_file);
            // Only a different line end character completes a pair. CR LF ends one line, while for
            // LF LF the second LF is pushed back and yields an empty line.
            if (next != EOF && next != c && (next == '\n' || next == '\r')) return true;
            if (next != EOF) std::ungetc(next, m_file);
        }
        return true;
    }

private:
    FILE* m_file;
};

const char* ErrorText(int code)
{
    switch (code) {
    case kGroupAlreadyExists: return "Group Already Exists";
    case kErrorOpeningFile: return "Error Opening File";
    case kEmptyFileName: return "Empty File Name";
    case kDuplicateGroupName: return "Duplicate Group Name";
    case kGroupNameFormatError: return "Group Name Format Error";
    case kVariableAlreadyExists: return "Variable Already Exists";
    case kVariableNameFormatError: return "Variable Name Format Error";
    case kBinaryValueTooLarge: return "Binary Value Too Large";
    case kUnknownValueType: return "Unknown Value Type";
    case kInvalidTypeConversion: return "Invalid Type Conversion";
    case kValueOutOfRange: return "Value Out Of Range";
    default: return "Bad Error Number";
    }
}

void ReportConfigError(int* code, const std::string& detail)
{
    std::fprintf(stderr, "Config File Error: %s: %s\n", ErrorText(code ? *code : 0), detail.c_str());
}

// Without a handler the error is dropped silently. The handler gets the address of a local copy,
// so changing the code there has no effect on the caller.
void CommonAttributes::RaiseError(int code, const std::string& detail) const
{
    if (!errorHandler) return;
    int value = code;
    errorHandler(&value, detail);
}

// ---- ConfigVariable ----

void ConfigVariable::SetInt(int value)
{
    intValue = value;
    doubleValue = value;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int, whose magnitude 0x80000000
    // does not fit an int.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[40];
    switch (type) {
    case Binary: {
        std::string bits;
        for (int bit = 31; bit >= 0; --bit) {
            // Leading zero bits are skipped until the first set bit has been stored.
            if (bits.empty() && !(magnitude & (1u << bit))) continue;
            bits.push_back((magnitude & (1u << bit)) ? '1' : '0');
        }
        if (bits.empty()) bits.assign(1, '0');   // no set bit: the single digit 0
        text = std::string(negative ? "-0b" : "0b") + bits;
        break;
    }
    case Octal:
        std::snprintf(digits, sizeof digits, "%o", magnitude);
        text = std::string(negative ? "-0" : "0") + digits;
        break;
    case Hex:
        std::snprintf(digits, sizeof digits, "%x", magnitude);
        text = std::string(negative ? "-0x" : "0x") + digits;
        break;
    default:
        type = Decimal;
        std::snprintf(digits, sizeof digits, "%d", value);
        text = digits;
        break;
    }
}

void ConfigVariable::SetDouble(double value)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    // Values beyond the int range are clamped to its ends before the cast, which would be
    // undefined for them.
    intValue = rounded >= 2147483647.0 ? 2147483647 : rounded <= -2147483648.0 ? INT32_MIN : static_cast<int>(rounded);
    if (type != Scientific) type = (value < 1e-15 || value > 1e16) ? Scientific : Fixed;
    if (type == Scientific) {
        text = FormatScientific(value);
    } else {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.16f", value);
        text = buffer;
    }
    // The stored real is read back from the text, so it matches what the file will hold. In Fixed,
    // 1.23e-15 prints as 0.0000000000000012 and is stored as 1.2e-15.
    doubleValue = ReadDecimalReal(text, nullptr);
}

// The numeric fields follow the text if it starts with a number, so "12abc" sets both to 12. A
// text such as "abc" leaves them at their former values.
void ConfigVariable::SetString(const std::string& value)
{
    type = String;
    text = value;
    const char* realEnd = nullptr;
    const double d = ReadDecimalReal(value, &realEnd);
    if (realEnd != value.c_str()) doubleValue = d;
    char* end = nullptr;
    const long i = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str()) intValue = static_cast<int>(i);
}

// The spacing is added to what already follows the value, while the comment is replaced. The
// comment is given without its semicolon, which Write puts in front.
void ConfigVariable::SetComment(const std::string& spacing, const std::string& newComment)
{
    afterValue += spacing;
    comment = newComment;
}

// Everything goes back to its default except the handler and the layout flag, which are settings
// of the owner and not data from the file.
void ConfigVariable::Reset()
{
    const ErrorHandler handler = errorHandler;
    const int layout = keepLayout;
    *this = ConfigVariable();
    errorHandler = handler;
    keepLayout = layout;
}

// Returns true with one variable read. On false, pendingLine holds the line that stopped the
// reading, or is empty at the end of the file, and collected holds the blank and comment lines
// passed on the way.
bool ConfigVariable::Read(LineReader& reader, std::string& collected)
{
    // ReadVariables uses one object for a whole group, so the comment and layout of the previous
    // variable must go first.
    Reset();
    collected.clear();
    std::string line;
    while (reader.Read(line)) {
        if (IsBlankLine(line) || IsCommentLine(line)) {
            collected += line + "\n";
            continue;
        }
        const size_t equals = line.find('=');
        // A header is tested before the equals sign counts, so "[a]=1" starts a group. A line with
        // no equals sign, or with nothing but blanks before it, also ends the variables.
        if (IsGroupHeader(line) || equals == std::string::npos || FirstNonBlank(line) >= equals) {
            pendingLine = line;
            return false;
        }
        std::string rawName = line.substr(0, equals);
        // The rest of the line goes to ReadValue through pendingLine, which takes it and clears
        // it.
        pendingLine = line.substr(equals + 1);
        const std::string leading = CutLeadingBlanks(rawName);
        const std::string trailing = CutTrailingBlanks(rawName);
        name = rawName;
        // With layout kept, "  a = 5 ; x" splits into beforeName "  ", name "a", beforeEquals " ",
        // afterEquals " ", value 5, afterValue " " and comment " x".
        if (keepLayout) {
            beforeName = collected + leading;
            beforeEquals = trailing;
        }
        ReadValue(reader);
        // ReadValue fills these two whatever the flag says, so the plain layout has to be set
        // after it. The comment is kept in both cases.
        if (!keepLayout) {
            afterEquals.clear();
            afterValue.assign(1, '\t');
        }
        return true;
    }
    pendingLine.clear();
    return false;
}

// The value may start on a later line than the equals sign. Blank and comment lines in between are
// gathered into afterEquals, so that Write can put them back before the value.
void ConfigVariable::ReadValue(LineReader& reader)
{
    std::string line = pendingLine;
    pendingLine.clear();
    std::string skipped;
    while (IsBlankLine(line) || IsCommentLine(line)) {
        skipped += line + "\n";
        if (!reader.Read(line)) {
            afterEquals = skipped;   // the value stays unset
            return;
        }
    }
    const std::string blanks = CutLeadingBlanks(line);
    afterEquals = skipped + blanks;
    if (!line.empty() && line[0] == '"') {
        ReadQuotedValue(reader, line.substr(1));
    } else {
        ReadPlainValue(line);
    }
}

// The value may run over several lines, joined with LF whatever line end the file uses. There is
// no escape, so the first quote closes it.
void ConfigVariable::ReadQuotedValue(LineReader& reader, const std::string& afterQuote)
{
    std::string value;
    std::string line = afterQuote;
    size_t close;
    while ((close = line.find('"')) == std::string::npos) {
        value += line;
        // If the file ends before a closing quote, what was read so far becomes the value.
        if (!reader.Read(line)) {
            writtenText = "\"" + value + "\"";
            SetString(value);
            return;
        }
        value += "\n";
    }
    value += line.substr(0, close);
    writtenText = "\"" + value + "\"";
    SetString(value);
    const std::string rest = line.substr(close + 1);
    const size_t semicolon = rest.find(';');
    // Without a semicolon the count is npos and the whole rest of the line becomes afterValue,
    // whether blank or not.
    afterValue = rest.substr(0, semicolon);
    if (semicolon != std::string::npos && semicolon + 1 < rest.size()) comment = rest.substr(semicolon + 1);
}

// The type is derived from the spelling, then the value is parsed and passed to SetInt or
// SetDouble, which build a normalised text. For "2.50" the text becomes "2.5000000000000000" while
// writtenText keeps "2.50".
void ConfigVariable::ReadPlainValue(const std::string& line)
{
    const size_t semicolon = line.find(';');
    std::string value = line.substr(0, semicolon);
    if (semicolon != std::string::npos) comment = line.substr(semicolon + 1);
    afterValue = CutTrailingBlanks(value);
    writtenText = value;

    size_t start = 0;
    const bool minus = !value.empty() && value[0] == '-';
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) start = 1;
    // The start is at most the length of the value, so substr cannot throw; for a lone sign the
    // prefix is empty.
    const std::string prefix = value.substr(start, 2);

    // The point is tested first because 0.5 would otherwise pass for octal by its leading 0. For
    // the same reason the 0b and 0x prefixes are tested before the octal case, and a single 0
    // stays Decimal.
    if (value.find('.') != std::string::npos) {
        type = value.find_first_of("eE") != std::string::npos ? Scientific : Fixed;
    } else if (prefix == "0b" || prefix == "0B") {
        type = Binary;
    } else if (prefix == "0x" || prefix == "0X") {
        type = Hex;
    } else if (value.size() > 1 && start < value.size() && value[start] == '0') {
        type = Octal;
    } else {
        type = Decimal;
    }

    // The type must be set by now, since the setters pick the notation from it: "0x1F" stays Hex
    // and its text becomes "0x1f".
    switch (type) {
    case Binary: {
        const std::string digits = value.substr(start + 2);
        uint32_t number = 0;
        for (size_t i = 0; i < digits.size() && i < 32; ++i) {
            if (digits[i] != '0' && digits[i] != '1') break;   // reading stops at a non-binary digit
            number = (number << 1) | static_cast<uint32_t>(digits[i] - '0');
        }
        // A minus sign allows one more than the positive limit, because 0x80000000 is the
        // magnitude of the smallest int.
        if (number > (minus ? 0x80000000u : 0x7FFFFFFFu)) RaiseError(kBinaryValueTooLarge, digits);
        // The unsigned subtraction wraps to the bit pattern of the negative number: "-0b101" gives
        // 5 and then -5.
        intValue = static_cast<int>(minus ? 0u - number : number);
        SetInt(intValue);
        break;
    }
    case Octal:
    case Hex:
    case Decimal: {
        // strtol handles the sign itself, and in base 16 it also skips the 0x prefix.
        const long number = std::strtol(value.c_str(), nullptr, type == Octal ? 8 : type == Hex ? 16 : 10);
        SetInt(static_cast<int>(number));
        break;
    }
    case Fixed:
    case Scientific:
        doubleValue = ReadDecimalReal(value, nullptr);
        SetDouble(doubleValue);
        break;
    default:
        RaiseError(kUnknownValueType, value);
        break;
    }
}

// Writes the normalised text, not writtenText, between the layout pieces in the order in which
// they were read.
void ConfigVariable::Write(FILE* file) const
{
    std::string value = text;
    if (type == String) {
        std::string unquoted;
        // Quotes inside a string are dropped, because the reader would end the value at the first
        // one: say "hi" is written as "say hi".
        for (char c : value) {
            if (c != '"') unquoted.push_back(c);
        }
        value = "\"" + unquoted + "\"";
    }
    std::string line = beforeName + name + beforeEquals + "=" + afterEquals + value + afterValue;
    if (!comment.empty()) line += ";" + comment;
    line += "\n";
    std::fputs(line.c_str(), file);
}

// ---- VariableGroup ----

void VariableGroup::SetErrorHandler(ErrorHandler handler)
{
    errorHandler = handler;
    for (ConfigVariable& v : variables) v.SetErrorHandler(handler);
}

void VariableGroup::SetKeepLayout(int flag)
{
    keepLayout = flag;
    for (ConfigVariable& v : variables) v.SetKeepLayout(flag);
}

// One object stands for "not found" in all groups. Callers compare addresses with it, and anything
// written to it would show up in every failed lookup.
ConfigVariable* VariableGroup::NullVariable()
{
    static ConfigVariable nullVariable;
    return &nullVariable;
}

ConfigVariable* VariableGroup::FindVariable(const std::string& variableName)
{
    // The index stores positions, not pointers, so it stays right when the variables are copied
    // together with it.
    const auto found = index.find(variableName);
    return found == index.end() ? NullVariable() : &variables[found->second];
}

// Returns null after reporting a name that is already taken; otherwise the new variable is ready
// for its value.
ConfigVariable* VariableGroup::AddNew(const std::string& variableName)
{
    if (index.count(variableName)) {
        RaiseError(kVariableAlreadyExists, name + "." + variableName);
        return nullptr;
    }
    ConfigVariable variable;
    variable.keepLayout = keepLayout;
    variable.name = variableName;
    // The tab separates the value from a comment that may follow it.
    variable.afterValue.assign(1, '\t');
    // The size before the append is the position the new variable will get, so this must come
    // before push_back.
    index[variableName] = variables.size();
    variables.push_back(variable);
    return &variables.back();
}

bool VariableGroup::AddVariable(const std::string& variableName, int value, const std::string& variableComment)
{
    ConfigVariable* variable = AddNew(variableName);
    if (!variable) return false;
    variable->SetInt(value);
    variable->comment = variableComment;
    return true;
}

bool VariableGroup::AddVariable(const std::string& variableName, const std::string& value,
                                const std::string& variableComment)
{
    ConfigVariable* variable = AddNew(variableName);
    if (!variable) return false;
    variable->SetString(value);
    variable->comment = variableComment;
    return true;
}

void VariableGroup::Reset()
{
    const ErrorHandler handler = errorHandler;
    const int layout = keepLayout;
    *this = VariableGroup();
    errorHandler = handler;
    keepLayout = layout;
}

// Reads a whole group, header and variables, and returns false at the end of the file or at a line
// that is not a header. In the second case the line stays in pendingLine for the caller to report.
bool VariableGroup::ReadHeader(LineReader& reader)
{
    // Reset clears the line left over from the previous group, so it and its flag are copied out
    // first.
    std::string line = pendingLine;
    const bool reported = pendingReported;
    Reset();
    bool have = !line.empty() || reader.Read(line);
    std::string collected;
    while (have && (IsBlankLine(line) || IsCommentLine(line))) {
        collected += line + "\n";
        have = reader.Read(line);
    }
    if (!have) return false;
    const std::string blanks = CutLeadingBlanks(line);
    const size_t open = line.find('[');
    const size_t close = line.find(']');
    if (!IsGroupHeader(line) || open > close) {
        pendingLine = line;
        pendingReported = reported;
        return false;
    }
    // Lines in front of a later header have normally gone into the trailer of the group before it,
    // so lines are collected here mainly ahead of the first header.
    if (keepLayout) beforeHeader = collected + blanks;
    std::string groupName = line.substr(open + 1, close - open - 1);
    if (keepLayout && close + 1 < line.size()) afterHeader = line.substr(close + 1);
    // For "[ a ]" the name is "a", and the blanks on either side are kept apart so that lookups do
    // not depend on them.
    const std::string before = CutLeadingBlanks(groupName);
    const std::string after = CutTrailingBlanks(groupName);
    if (keepLayout) {
        insideBefore = before;
        insideAfter = after;
    }
    name = groupName;
    ReadVariables(reader);
    return true;
}

void VariableGroup::ReadVariables(LineReader& reader)
{
    ConfigVariable working;
    working.errorHandler = errorHandler;
    working.keepLayout = keepLayout;
    std::string collected;
    while (working.Read(reader, collected)) {
        // A name that occurs again replaces the earlier variable but keeps its place. A new name
        // first gets a placeholder of 0, which the assignment then overwrites completely, layout
        // included.
        ConfigVariable* target = FindVariable(working.name);
        if (target == NullVariable()) {
            AddVariable(working.name, 0, std::string());
            target = FindVariable(working.name);
        }
        *target = working;
    }
    // The lines after the last variable belong to this group. Without layout a single empty line
    // separates it from the next one.
    trailer = keepLayout ? collected : std::string("\n");
    pendingLine = working.pendingLine;
    pendingReported = false;
    if (!pendingLine.empty() && !IsGroupHeader(pendingLine)) {
        std::string detail = pendingLine;
        CutLeadingBlanks(detail);
        RaiseError(kGroupNameFormatError, detail);
        // Load sees the same line again when ReadHeader refuses it, and this flag keeps it from
        // being reported twice.
        pendingReported = true;
    }
}

// Takes over the content and layout of the group read but keeps this group's own handler and
// layout flag. Variables and index must be copied together, since one holds positions in the
// other.
void VariableGroup::Assign(const VariableGroup& read)
{
    name = read.name;
    variables = read.variables;
    index = read.index;
    trailer = read.trailer;
    beforeHeader = read.beforeHeader;
    afterHeader = read.afterHeader;
    insideBefore = read.insideBefore;
    insideAfter = read.insideAfter;
    for (ConfigVariable& v : variables) v.errorHandler = errorHandler;
}

// Variables read replace those of the same name or are appended, and the others stay. The header
// layout and the trailer of this group are not touched.
void VariableGroup::Merge(const VariableGroup& read)
{
    for (const ConfigVariable& v : read.variables) {
        ConfigVariable* target = FindVariable(v.name);
        if (target == NullVariable()) {
            AddVariable(v.name, 0, std::string());
            target = FindVariable(v.name);
        }
        *target = v;
    }
}

void VariableGroup::Write(FILE* file) const
{
    const std::string header = beforeHeader + "[" + insideBefore + name + insideAfter + "]" + afterHeader + "\n";
    std::fputs(header.c_str(), file);
    for (const ConfigVariable& v : variables) v.Write(file);
    // The trailer carries its own line ends, so none is added.
    std::fputs(trailer.c_str(), file);
}

// ---- ConfigFile ----

ConfigFile::ConfigFile()
{
    // Errors go to stderr until SetErrorHandler installs something else.
    errorHandler = ReportConfigError;
    NullGroup();
}

void ConfigFile::SetErrorHandler(ErrorHandler handler)
{
    errorHandler = handler;
    for (VariableGroup& g : groups) g.SetErrorHandler(handler);
}

void ConfigFile::SetKeepLayout(int flag)
{
    keepLayout = flag;
    for (VariableGroup& g : groups) g.SetKeepLayout(flag);
}

VariableGroup* ConfigFile::NullGroup()
{
    static VariableGroup nullGroup;
    return &nullGroup;
}

VariableGroup* ConfigFile::FindGroup(const std::string& groupName)
{
    const auto found = index.find(groupName);
    return found == index.end() ? NullGroup() : &groups[found->second];
}

// A new group inherits the handler and the layout flag, as later changes only reach groups that
// already exist.
bool ConfigFile::AddGroup(const std::string& groupName)
{
    if (index.count(groupName)) {
        RaiseError(kGroupAlreadyExists, groupName);
        return false;
    }
    VariableGroup group(groupName);
    group.errorHandler = errorHandler;
    group.keepLayout = keepLayout;
    index[groupName] = groups.size();
    groups.push_back(group);
    return true;
}

void ConfigFile::Clear()
{
    groups.clear();
    // The index has to go with the groups, or lookups would use positions that are gone.
    index.clear();
}

namespace {

// Closes the file on every way out of Load and Save. The test is needed because fclose must not be
// given a null pointer.
struct FileCloser {
    FILE* file;
    ~FileCloser()
    {
        if (file) std::fclose(file);
    }
};

}  // namespace

// An empty path means the stored fileName. Groups already held but absent from the file stay;
// those in the file are merged variable by variable or replaced as a whole. True means that the
// file was opened, even if a format error was reported.
bool ConfigFile::Load(const std::string& path, bool merge)
{
    const std::string& name = path.empty() ? fileName : path;
    if (name.empty()) {
        RaiseError(kEmptyFileName, path);
        return false;
    }
    // Binary mode passes CR and LF through unchanged, and LineReader sorts them out.
    FileCloser file{std::fopen(name.c_str(), "rb")};
    if (!file.file) {
        RaiseError(kErrorOpeningFile, name);
        return false;
    }
    LineReader reader(file.file);
    VariableGroup working;
    working.errorHandler = errorHandler;
    working.keepLayout = keepLayout;
    std::map<std::string, bool> seen;
    while (working.ReadHeader(reader)) {
        // Only names from this load count, so a group already in memory is no duplicate. A
        // repeated name ends the load: the groups stored before it stay, and the repeated one is
        // discarded.
        if (seen.count(working.name)) {
            RaiseError(kDuplicateGroupName, working.name);
            return true;
        }
        seen[working.name] = true;
        VariableGroup* target = FindGroup(working.name);
        if (target == NullGroup()) {
            AddGroup(working.name);
            target = FindGroup(working.name);
        }
        if (merge) {
            target->Merge(working);
        } else {
            target->Assign(working);
        }
    }
    // This covers a line refused before any group was read, such as "a=1" at the top of the file.
    if (!working.pendingLine.empty() && !working.pendingReported) {
        std::string detail = working.pendingLine;
        CutLeadingBlanks(detail);
        RaiseError(kGroupNameFormatError, detail);
    }
    return true;
}

bool ConfigFile::Save(const std::string& path)
{
    const std::string& name = path.empty() ? fileName : path;
    if (name.empty()) {
        RaiseError(kEmptyFileName, path);
        return false;
    }
    // Opening for writing empties an existing file at once, before the first group is written.
    FileCloser file{std::fopen(name.c_str(), "w")};
    if (!file.file) {
        RaiseError(kErrorOpeningFile, name);
        return false;
    }
    for (const VariableGroup& g : groups) g.Write(file.file);
    return true;
}

}  // namespace config_file
