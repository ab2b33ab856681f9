/*
 * Finds the channel names that fit a partly typed name and writes channel references for
 * expressions. The typed text becomes a filter whose words are parted by line breaks.
 * CollectCompletions walks the channel blocks of the active data source with one visitor for each
 * layer, and a name that passes goes to the sink with its unit. The set of names already offered
 * is shared by the walks.
 */
#include "analysis/maths/ChannelCompletion.h"

#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/IChannelAction.h"

namespace {

// Names are matched in their UTF-8 form with ASCII letters folded: a
// keystroke matches every channel of the log, so no name is converted or
// copied before it passes.
void LowerInto(const char* text, std::string& lowered)
{
    // Bytes outside ASCII stay as they are, so "É" and "é" do not match each other.
    lowered.assign(text);
    for (char& ch : lowered)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The filter's words, lowered.
std::vector<std::string> FilterWords(const tstring& filter)
{
    std::vector<std::string> words;
    const std::string text = ToUtf8(filter);
    size_t begin = 0;
    // Empty pieces are dropped: "a\n\nb" gives the words "a" and "b", and an empty filter gives
    // none.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        if (end > begin) {
            words.emplace_back();
            LowerInto(text.substr(begin, end - begin).c_str(), words.back());
        }
        begin = end + 1;
    }
    return words;
}

bool StartsAWordAt(const std::string& name, const std::string& word)
{
    // The search goes on after a hit inside a word. For "sp" in "wasp speed" the hit at 2 does not
    // count, the one at 5 follows a blank and does.
    for (size_t found = name.find(word); found != std::string::npos; found = name.find(word, found + 1))
        if (found == 0 || IsBlank(name[found - 1])) return true;
    return false;
}

// The lowered buffer is the caller's, reused from name to name.
bool PassesWords(const std::vector<std::string>& words, const char* name, std::string& lowered)
{
    // Without words there is nothing to test, so an empty filter offers the whole list. Otherwise
    // each word must begin some word of the name, in whatever order they were typed.
    if (words.empty()) return true;
    LowerInto(name, lowered);
    for (const std::string& word : words)
        if (!StartsAWordAt(lowered, word)) return false;
    return true;
}

// Fills the sink from the blocks of one layer.
class CBuilder final : public IChannelAction {
public:
    // The sink, the words and the set are held by reference and must outlive the builder.
    CBuilder(ICompletionSink& sink, const std::vector<std::string>& words, std::set<tstring>& offered, bool textDetails)
        : m_sink(sink), m_words(words), m_offered(offered), m_textDetails(textDetails)
    {
    }

    int EnterBlock(CChannelBlock*) override { return kVisitContents; }
    void VisitChannel(CChannel* channel) override { Offer(channel); }
    void VisitNumericDetail(CChannel* channel) override { Offer(channel); }
    void VisitStringDetail(CChannel* channel) override
    {
        if (m_textDetails) Offer(channel);
    }
    int LeaveBlock(CChannelBlock*) override { return 0; }

private:
    void Offer(CChannel* channel)
    {
        const char* narrow = channel ? channel->GetId().GetNameA() : nullptr;
        if (!narrow || !*narrow || !PassesWords(m_words, narrow, m_lowered)) return;
        const tstring name = FromUtf8(narrow);
        // A name met before is dropped, so the unit offered is that of the channel met first.
        if (!m_offered.insert(name).second) return;
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        m_sink.AddName(name, descriptor ? descriptor->GetUnit() : nullptr);
    }

    ICompletionSink& m_sink;
    const std::vector<std::string>& m_words;
    std::set<tstring>& m_offered;
    std::string m_lowered;
    bool m_textDetails;
};

// A layer the source lacks is replaced by the source's own block. A block can thus be walked more
// than once, which the set of offered names makes harmless to the list.
CChannelBlock* ChannelBlockOf(CDataSource* source, const tstring& layerName)
{
    CDataLayer* layer = source->GetLayer(layerName);
    return layer ? layer->GetChannelBlock() : source->GetChannelBlock();
}

} // namespace

// Turns the part of the text in the range into a filter and moves the range's start past the last
// colon, so that a replacement leaves the block path standing. With "Logged:Ground Sp" and the
// range 0 to 16, the start becomes 7 and the filter "Ground\nSp". Characters other than letters,
// digits and white space drop out.
tstring MakeCompletionFilter(const tstring& text, CompletionRange& range)
{
    const int length = static_cast<int>(text.size());
    range.start = std::max(0, std::min(range.start, length));
    // The end is held against the start already corrected, so the length taken below cannot be
    // negative.
    range.end = std::max(range.start, std::min(range.end, length));
    tstring partial = text.substr(static_cast<size_t>(range.start), static_cast<size_t>(range.end - range.start));
    if (const size_t colon = partial.rfind(L':'); colon != tstring::npos) {
        range.start += static_cast<int>(colon) + 1;
        partial.erase(0, colon + 1);
    }
    tstring filter;
    for (wchar_t ch : partial) {
        if (std::iswspace(ch)) filter += L'\n';
        else if (std::iswalnum(ch)) filter += ch;
    }
    return filter;
}

bool PassesCompletionFilter(const tstring& filter, const tstring& name)
{
    std::string lowered;
    return PassesWords(FilterWords(filter), ToUtf8(name).c_str(), lowered);
}

void CollectCompletions(CChannelProfile* profile, const tstring& filter, ICompletionSink& sink)
{
    CDataSource* source = profile ? profile->GetActiveDataSource() : nullptr;
    if (!source) return;
    std::set<tstring> offered;
    const std::vector<std::string> words = FilterWords(filter);
    const struct {
        const wchar_t* layer;
        bool textDetails;
    } layers[] = {{L"", false}, {L"Details", false}, {L"SetupSheet", true}};
    for (const auto& layer : layers) {
        CChannelBlock* block = ChannelBlockOf(source, layer.layer);
        if (!block) continue;
        CBuilder builder(sink, words, offered, layer.textDetails);
        block->Accept(&builder);
    }
}

// Gives 'Name' [unit], or just 'Name' when there is no display unit. A null channel or one without
// a name gives an empty text.
tstring ChannelReferenceText(CChannel* channel)
{
    tstring name;
    if (!channel || !channel->GetId().GetName(name)) return tstring();
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    const std::string unit = descriptor ? descriptor->GetDisplayUnitName() : std::string();
    tstring text = L"'" + name + L"'";
    if (!unit.empty()) text += L" [" + FromUtf8(unit) + L"]";
    return text;
}
