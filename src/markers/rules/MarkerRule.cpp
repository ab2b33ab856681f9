/*
 * Places markers where the integer result of a maths expression changes. Load builds one condition
 * per matching XML element, and Apply empties the rule's marker group and evaluates the conditions
 * one after another. Each maths condition adds a temporary channel to the layer, reads its samples
 * and lets PlaceMarkers turn the changes into markers. The conditions belong to the rule and point
 * back to it for its variables and the name of its group.
 */
#include "markers/rules/MarkerRule.h"

#include <libxml/tree.h>

#include "core/TextConversion.h"
#include "core/xml/XmlAttribute.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/IDataArray.h"
#include "data/IDataType.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "markers/rules/RuleReader.h"
#include "markers/rules/VariableMgr.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr DWORD kContentsChanged = 0x100;

// The samples and their times of an integer result; false for another kind.
bool ReadSteps(IDataArray* array, std::vector<double>& times, std::vector<int32_t>& values)
{
    platform::ComPtr<IIntDataArray> ints;
    if (FAILED(array->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(ints.ReleaseAndGetAddressOf()))))
        return false;
    // One count sizes both lists, which gives PlaceMarkers the equal lengths it insists on.
    const uint32_t count = array->GetCount();
    times.resize(count);
    values.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        ints->GetValue(i, values[i]);
        times[i] = array->GetSampleTime(i);
    }
    return true;
}

// A maths channel of the layer for as long as it lives.
class TemporaryMathChannel {
public:
    TemporaryMathChannel(CChannelBlock* channels, const tstring& expression)
        : m_channels(channels), m_item(CQualifiedName(""), ToUtf8(expression)), m_descriptor(CQualifiedName(""))
    {
        // Integer samples: the maths casts the expression's value to them.
        m_descriptor.InitNumericDefaults();
        m_descriptor.SetDataTypeName(kIntegerTypeName);
        m_channel = AddOwned(m_channels, &CChannelBlock::AddChannel,
                             std::make_unique<CMathChannel>(&m_descriptor, &m_item));
    }
    // This body runs before the members are destroyed, so the channel leaves the block while
    // m_item and m_descriptor, whose addresses it was given, still exist.
    ~TemporaryMathChannel()
    {
        if (m_channel) m_channels->RemoveChannel(m_channel);
    }
    // A copy would remove the same channel a second time.
    TemporaryMathChannel(const TemporaryMathChannel&) = delete;
    TemporaryMathChannel& operator=(const TemporaryMathChannel&) = delete;

    CMathChannel* Get() const { return m_channel; }

private:
    CChannelBlock* m_channels;   // not owned
    CMathExpression m_item;
    CChannelDescriptor m_descriptor;
    CMathChannel* m_channel;     // the block's, null when it refused it
};

}  // namespace

CMathMarkerCondition::CMathMarkerCondition(CMarkerRule* rule, const tstring& expression, const tstring& pattern)
    : CMarkerCondition(rule, expression), m_pattern(pattern)
{
}

// Returns the number of markers placed. A missing layer, an empty expression, a refused channel or
// samples that are not integers give 0.
int CMathMarkerCondition::Evaluate(CMarkerBlock* block)
{
    CDataLayer* layer = block ? block->GetDataLayer() : nullptr;
    CChannelBlock* channels = layer ? layer->GetChannelBlock() : nullptr;
    if (!channels || GetExpression().empty()) return 0;
    // Declared before the array, so the array is released before the channel leaves the block.
    TemporaryMathChannel channel(channels, GetExpression());
    if (!channel.Get()) return 0;
    platform::ComPtr<IDataArray> array;
    channel.Get()->GetDataArray(channels->GetLayerRange(), array.ReleaseAndGetAddressOf());
    std::vector<double> times;
    std::vector<int32_t> values;
    if (!array || !ReadSteps(array.Get(), times, values)) return 0;
    return PlaceMarkers(block, times, values);
}

// Marks each sample that differs from the one before and is not 0. The values 0, 1, 1, 2, 0, 2
// give markers at the second, fourth and sixth sample. The first sample only sets the starting
// value, so a log that begins with 1 gets no marker there.
int CMathMarkerCondition::PlaceMarkers(CMarkerBlock* block, const std::vector<double>& times,
                                       const std::vector<int32_t>& values)
{
    if (!block || values.empty() || times.size() != values.size()) return 0;
    CDataLayer* layer = block->GetDataLayer();
    CMarker* origin = block->GetOriginMarker();
    if (!origin) return 0;
    // Expanded once, so all markers of this run share one class name.
    const tstring className = ExpandVariables(GetRule() ? GetRule()->GetVariableMgr() : nullptr, m_pattern);
    int count = 0;
    int32_t previous = values.front();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != previous && values[i] != 0) {
            ++count;
            std::unique_ptr<CMarker> marker = origin->CreateChild(times[i]);
            marker->SetClassName(className);
            tstring name;
            // The numbers start at 1 for each condition, so two conditions of a rule can give
            // equal names within their shared group.
            name.Format(L"%d", count);
            marker->SetName(name);
            marker->SetChannelBlock(layer ? layer->GetChannelBlock() : nullptr);
            block->AddMarker(GetRule() ? GetRule()->GetName() : tstring(), std::move(marker));
        }
        previous = values[i];
    }
    return count;
}

CMarkerRule::CMarkerRule(const tstring& name) : m_name(name), m_variables(std::make_unique<CSimpleVariableMgr>()) {}

CMarkerRule::~CMarkerRule() = default;

// Rebuilds the group from scratch, so applying the rule again does not pile up markers. Returns
// the total over all conditions.
int CMarkerRule::Apply(CMarkerBlock* block)
{
    // The group without a name holds the log's limits, never a rule's markers.
    if (!block || m_name.empty()) return 0;
    CMarkerGroup* group = block->GetOrCreateGroup(m_name);
    group->DeleteAllMarkers();
    int total = 0;
    for (auto& [name, condition] : m_conditions) total += condition->Evaluate(block);
    // With no new markers the change notice is sent from here, so a group that was only emptied is
    // announced too.
    if (total == 0) group->NotifyMarkerChanged(nullptr, kContentsChanged);
    return total;
}

// Takes child elements whose name begins with M or m; the rest of the name is not looked at. The
// element's text is the expression, and its Marker attribute is the pattern for the class name. An
// element without that attribute is passed over, and the result is true in every case.
bool CMarkerRule::Load(xmlNodePtr element)
{
    if (!element) return true;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        // The list of children also holds text and comment nodes.
        if (child->type != XML_ELEMENT_NODE || !child->name) continue;
        const char first = static_cast<char>(child->name[0]);
        if (first != 'M' && first != 'm') continue;
        CXmlAttribute pattern(child, "Marker");
        if (!pattern.IsPresent()) continue;
        auto condition = std::make_unique<CMathMarkerCondition>(this, TrimmedText(FirstChildText(child)),
                                                                TrimmedText(pattern.GetText()));
        // If the name is already in use the new condition is discarded, so the earlier one wins.
        AddCondition(std::move(condition));
    }
    return true;
}

// Takes ownership either way: a condition whose name is taken is destroyed on return and null
// comes back. Otherwise the pointer returned is valid as long as the rule keeps the condition.
CMarkerCondition* CMarkerRule::AddCondition(std::unique_ptr<CMarkerCondition> added)
{
    if (!added || m_conditions.count(added->GetName())) return nullptr;
    CMarkerCondition* condition = added.get();
    m_conditions[condition->GetName()] = std::move(added);
    return condition;
}

// Compares names and not objects, so another condition of the same name counts as present.
bool CMarkerRule::HasCondition(const CMarkerCondition* condition) const
{
    return condition && m_conditions.count(condition->GetName()) != 0;
}

CMarkerCondition* CMarkerRule::FindCondition(const tstring& name) const
{
    auto it = m_conditions.find(name);
    return it == m_conditions.end() ? nullptr : it->second.get();
}
