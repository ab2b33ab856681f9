#include "analysis/maths/ChannelCompletion.h"

#include <cwctype>
#include <set>
#include <vector>

#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/IChannelAction.h"

namespace {

tstring Lowered(const tstring& text)
{
    tstring lowered(text);
    for (wchar_t& ch : lowered) ch = static_cast<wchar_t>(std::towlower(ch));
    return lowered;
}

// The filter's words in lower case.
std::vector<tstring> FilterWords(const tstring& filter)
{
    std::vector<tstring> words;
    size_t begin = 0;
    while (begin <= filter.size()) {
        size_t end = filter.find(L'\n', begin);
        if (end == tstring::npos) end = filter.size();
        if (end > begin) words.push_back(Lowered(filter.substr(begin, end - begin)));
        begin = end + 1;
    }
    return words;
}

bool StartsAWordAt(const tstring& name, const tstring& word)
{
    for (size_t found = name.find(word); found != tstring::npos; found = name.find(word, found + 1))
        if (found == 0 || std::iswspace(name[found - 1])) return true;
    return false;
}

bool PassesWords(const std::vector<tstring>& words, const tstring& name)
{
    if (words.empty()) return true;
    const tstring lowered = Lowered(name);
    for (const tstring& word : words)
        if (!StartsAWordAt(lowered, word)) return false;
    return true;
}

// Fills the sink from the blocks of one layer.
class CBuilder final : public IChannelAction {
public:
    CBuilder(ICompletionSink& sink, const std::vector<tstring>& words, std::set<tstring>& offered, bool textDetails)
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
        tstring name;
        if (!channel || !channel->GetId().GetName(name) || name.empty()) return;
        if (!PassesWords(m_words, name) || !m_offered.insert(name).second) return;
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        m_sink.AddName(name, descriptor ? descriptor->GetUnit() : nullptr);
    }

    ICompletionSink& m_sink;
    const std::vector<tstring>& m_words;
    std::set<tstring>& m_offered;
    bool m_textDetails;
};

CChannelBlock* ChannelBlockOf(CDataSource* source, const tstring& layerName)
{
    CDataLayer* layer = source->GetLayer(layerName);
    return layer ? layer->GetChannelBlock() : source->GetChannelBlock();
}

} // namespace

tstring MakeCompletionFilter(const tstring& text, CompletionRange& range)
{
    const int length = static_cast<int>(text.size());
    range.start = std::max(0, std::min(range.start, length));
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
    return PassesWords(FilterWords(filter), name);
}

void CollectCompletions(CChannelProfile* profile, const tstring& filter, ICompletionSink& sink)
{
    CDataSource* source = profile ? profile->GetActiveDataSource() : nullptr;
    if (!source) return;
    std::set<tstring> offered;
    const std::vector<tstring> words = FilterWords(filter);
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
