/*
 * Turns an XML tree of rules into marker rules and range rules, choosing by single letters of the
 * element names, in either case, rather than by whole names. ReadRules walks the top level; range
 * rules go into the rule set passed down, and their content is read recursively with the rule's
 * own child rules as the next set. Marker rules land in one shared map, including built-in ones
 * found deep inside range rules. Elements that match nothing are passed over silently, while
 * unknown built-in rules and unnamed marker rules leave a line in the optional warnings.
 */
#include "markers/rules/RuleReader.h"

#include <cctype>
#include <cstring>

#include "core/TextConversion.h"
#include "core/xml/XmlAttribute.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/profile/Profile.h"
#include "markers/rules/RangeRule.h"
#include "markers/rules/RunRangeRule.h"
#include "markers/rules/TrackSectRangeRule.h"

namespace {

// The letter at that place of the element's name in lower case; 0 when the
// name is shorter.
char NameLetter(xmlNodePtr element, size_t index)
{
    const char* name = reinterpret_cast<const char*>(element->name);
    if (!name || std::strlen(name) <= index) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(name[index])));
}

bool IsElement(xmlNodePtr node)
{
    return node && node->type == XML_ELEMENT_NODE && node->name;
}

// The first rule of a name wins: a later one is dropped before it loads. The key is read after
// Load, so it is the name the rule has by then.
void AddMarkerRule(std::unique_ptr<CMarkerRule> rule, xmlNodePtr element, MarkerRuleMap& markerRules)
{
    if (markerRules.count(rule->GetName())) return;
    rule->Load(element);
    const tstring name = rule->GetName();
    markerRules[name] = std::move(rule);
}

// A null target means that the caller wants no messages. The newline goes between messages, so
// none is added after the last.
void Warn(tstring* warnings, const tstring& text)
{
    if (!warnings) return;
    if (!warnings->empty()) *warnings += L"\n";
    *warnings += text;
}

// The built-in range rule of that kind (lower case) when the profile's kind
// has it; none otherwise.
std::unique_ptr<CRangeRule> MakeBuiltInRangeRule(const tstring& kind, CProfile* profile)
{
    // Without a profile the type is the empty text, which matches neither kind, so no rule is
    // made.
    const tstring type = profile ? profile->GetTypeName() : tstring();
    if (kind == L"runs" && type == L"Drag") return std::make_unique<CRunRangeRule>(profile, L"Runs", true);
    if (kind == L"track sections" && type == L"Circuit")
        return std::make_unique<CTrackSectRangeRule>(profile, L"Track Sections", true);
    return nullptr;
}

// A built-in rule: the beacon marker rule for the profile's marker rules, or
// a range rule of the profile's kind for the rule set the element stands in.
void ReadBuiltIn(xmlNodePtr element, CRangeRuleSet& set, MarkerRuleMap& markerRules, CProfile* profile,
                 tstring* warnings)
{
    CXmlAttribute id(element, "Id");
    if (!id.IsPresent()) return;
    const tstring text = id.GetText();
    tstring kind = text;
    kind.MakeLower();
    // The ninth letter tells the two families apart: 'm' means a marker rule, anything else a
    // range rule, including a name of eight letters or fewer, for which NameLetter gives 0.
    if (NameLetter(element, 8) == 'm') {
        if (kind == L"beacons") {
            AddMarkerRule(std::make_unique<CBeaconMarkerRule>(L"Beacons"), element, markerRules);
            return;
        }
        Warn(warnings, L"The built-in marker rule '" + text + L"' is not known; it is skipped.");
        return;
    }
    // Two refusals are kept apart: a kind that is not known at all is reported here, while a known
    // one that does not fit, such as "runs" on a Circuit profile, gets its own message below.
    if (kind != L"track sections" && kind != L"runs") {
        Warn(warnings, L"The built-in range rule '" + text + L"' is not known; it is skipped.");
        return;
    }
    std::unique_ptr<CRangeRule> rule = MakeBuiltInRangeRule(kind, profile);
    if (!rule) {
        Warn(warnings, L"The built-in range rule '" + text + L"' is not one of this profile's; it is skipped.");
        return;
    }
    if (rule->Load(element)) set.AddRule(std::move(rule));
}

// Declared ahead because a rule's content may hold further rules, so the two functions call each
// other.
void ReadRangeRule(xmlNodePtr element, CRangeRuleSet& set, MarkerRuleMap& markerRules, CProfile* profile,
                   tstring* warnings);

// Applies the children of one element to the rule. The group pointer is null outside a group
// element; otherwise it points to a name in the calling frame, which outlasts the recursive call.
// Only marker conditions use it.
void ReadRangeRuleContent(xmlNodePtr parent, CRangeRule& rule, const tstring* group, MarkerRuleMap& markerRules,
                          CProfile* profile, tstring* warnings)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (!IsElement(child)) continue;
        switch (NameLetter(child, 0)) {
        case 'd':
            for (xmlNodePtr item = child->children; item; item = item->next) {
                if (!IsElement(item) || NameLetter(item, 0) != 'm') continue;
                CXmlAttribute name(item, "Group");
                if (name.IsPresent()) rule.AddMarkerGroup(name.GetText());
            }
            break;
        case 'g': {
            CXmlAttribute name(child, "Name");
            if (!name.IsPresent()) break;
            const tstring inner = name.GetText();
            // The content goes to the same rule, so a group only adds a name to its conditions. In
            // nested groups the innermost name holds.
            ReadRangeRuleContent(child, rule, &inner, markerRules, profile, warnings);
            break;
        }
        case 'i':
            ReadBuiltIn(child, *rule.GetChildRules(), markerRules, profile, warnings);
            break;
        case 'm': {
            CXmlAttribute start(child, "Start");
            CXmlAttribute end(child, "End");
            // A condition needs both ends; with one missing it is left out without a warning.
            if (!start.IsPresent() || !end.IsPresent()) break;
            auto condition = std::make_unique<CMarkersRangeCondition>(start.GetText(), end.GetText(),
                                                                      TrimmedText(FirstChildText(child)));
            if (group) condition->SetGroupName(*group);
            rule.AddCondition(std::move(condition));
            break;
        }
        case 'o': {
            // The fourth letter picks the script: 'c' the one after the range, 'i' the one at the
            // start; other letters set nothing.
            const char which = NameLetter(child, 3);
            if (which == 'c') rule.SetAfterRangeScript(FirstChildText(child));
            if (which == 'i') rule.SetStartScript(FirstChildText(child));
            break;
        }
        case 'r':
            ReadRangeRule(child, *rule.GetChildRules(), markerRules, profile, warnings);
            break;
        default:
            break;
        }
    }
}

void ReadRangeRule(xmlNodePtr element, CRangeRuleSet& set, MarkerRuleMap& markerRules, CProfile* profile,
                   tstring* warnings)
{
    CXmlAttribute name(element, "Name");
    if (!name.IsPresent()) return;
    auto rule = std::make_unique<CRangeRule>(name.GetText(), CXmlAttribute(element, "TrackLength").GetBool(false));
    // A rule the set refuses is dropped before its content is read.
    CRangeRule* added = set.AddRule(std::move(rule));
    if (added) ReadRangeRuleContent(element, *added, nullptr, markerRules, profile, warnings);
}

}  // namespace

// Reads the first child node alone. In libxml2 an element has no content of its own, so an element
// as first child gives the empty text, as does a null or childless parent.
tstring FirstChildText(xmlNodePtr element)
{
    xmlNodePtr first = element ? element->children : nullptr;
    if (!first || !first->content) return tstring();
    return FromUtf8(reinterpret_cast<const char*>(first->content));
}

// Cuts blanks at both ends and keeps those inside: in two spaces, "a b" and a newline, first is 2
// and the last non-blank is 4, so 4 - 2 + 1 = 3 characters remain.
tstring TrimmedText(const tstring& text)
{
    const wchar_t* blanks = L" \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == tstring::npos) return tstring();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void ReadRules(xmlNodePtr rules, CRangeRuleSet& rangeRules, MarkerRuleMap& markerRules, CProfile* profile,
               tstring* warnings)
{
    if (!rules) return;
    for (xmlNodePtr child = rules->children; child; child = child->next) {
        if (!IsElement(child)) continue;
        switch (NameLetter(child, 0)) {
        case 'r':
            ReadRangeRule(child, rangeRules, markerRules, profile, warnings);
            break;
        case 'm': {
            CXmlAttribute name(child, "Name");
            if (!name.IsPresent()) break;
            // The rule's name is its marker group's: the empty name is the
            // group of the log's own limits, which no rule may empty.
            if (name.GetText().empty()) {
                Warn(warnings, L"A marker rule without a name was not read.");
                break;
            }
            AddMarkerRule(std::make_unique<CMarkerRule>(name.GetText()), child, markerRules);
            break;
        }
        case 'i':
            ReadBuiltIn(child, rangeRules, markerRules, profile, warnings);
            break;
        default:
            break;
        }
    }
}
