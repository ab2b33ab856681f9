// The profile file: name, rules, data views with component classes, modes
// and group trees, and the group names each kind reads; damaged and missing
// files leave the profile as it was with a message.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Mutations.h"
#include "TempFolder.h"
#include "core/TextConversion.h"
#include "markers/profile/Profile.h"
#include "markers/profile/ProfileDataView.h"
#include "markers/profile/ProfileFile.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeRule.h"

namespace {

// The least profile a profile file can be read into.
class KindProfile : public CProfile {
public:
    explicit KindProfile(const wchar_t* kind) : m_kind(kind) {}
    const wchar_t* GetTypeName() const override { return m_kind; }
    CRangeRuleSet* GetRangeRules() override { return &rangeRules; }
    MarkerRuleMap* GetMarkerRules() override { return &markerRules; }
    void ApplyRangeRules(CRangeBlock*) override {}
    void ApplyMarkerRules(CMarkerBlock*) override {}
    // The profile owns the view. Each is held by pointer, so the address returned stays good when
    // the vector grows.
    CProfileDataView* AddDataView(const tstring& title) override
    {
        views.push_back(std::make_unique<CProfileDataView>(title));
        return views.back().get();
    }
    // Logs the calls instead of storing a name per group, so their order and any unwanted call
    // show in the text.
    void SetGroupName(ProfileGroup which, const tstring& name) override
    {
        // Indexed by the enum's value: the order must follow ProfileGroup, and a new group needs
        // an entry here.
        static const char* const kNames[] = {"markers", "ranges", "runs", "splits"};
        groups += std::string(groups.empty() ? "" : " ") + kNames[static_cast<int>(which)] + "=" + ToUtf8(name);
    }

    CRangeRuleSet rangeRules;
    MarkerRuleMap markerRules;
    std::vector<std::unique_ptr<CProfileDataView>> views;
    std::string groups;

private:
    const wchar_t* m_kind;
};

// Writes the rule, a detail after a slash, and the children in parentheses by calling itself:
// Outings/$(Driver)(Laps/Lap $(n)(Sections)).
std::string Describe(const CProfileDataGroup& group)
{
    std::string text = ToUtf8(group.GetRule());
    if (!group.GetDetail().empty()) text += "/" + ToUtf8(group.GetDetail());
    if (!group.GetChildren().empty()) {
        text += "(";
        // Comparing with the last child chooses between a comma and the closing parenthesis;
        // back() relies on the check for an empty list above.
        for (const auto& child : group.GetChildren())
            text += Describe(*child) + (child == group.GetChildren().back() ? ")" : ",");
    }
    return text;
}

// name; range rules (nested in braces); marker rules; each view with its
// root group and classes (default mode after ':', modes id/name); groups.
std::string Describe(KindProfile& profile)
{
    std::string text = "name=" + ToUtf8(profile.GetName()) + "; rules=";
    // Needs a named std::function type because the lambda calls itself for child rules.
    std::function<void(const CRangeRuleSet&)> rules = [&](const CRangeRuleSet& set) {
        for (const auto& [name, rule] : set.GetRules()) {
            text += ToUtf8(name);
            // Braces appear just for rules with children, and a blank follows each name, so Laps
            // inside Outings gives "Outings{Laps } ".
            if (!rule->GetChildRules()->GetRules().empty()) {
                text += "{";
                rules(*rule->GetChildRules());
                text += "}";
            }
            text += " ";
        }
    };
    rules(profile.rangeRules);
    text += "; markers=";
    for (const auto& [name, rule] : profile.markerRules) text += ToUtf8(name) + " ";
    for (const auto& view : profile.views) {
        text += "; view " + ToUtf8(view->GetTitle());
        // A view without a Group element has no root, as the fixture's "Outings" view shows.
        if (view->GetRootGroup()) text += " " + Describe(*view->GetRootGroup());
        // Classes come in the order of their ids, so the one without an id stands first, as
        // "[:None A/]".
        for (const auto& [id, type] : view->GetComponentClasses()) {
            text += " [" + id + ":" + type->GetDefaultModeId();
            for (const auto& mode : type->GetModes()) text += " " + mode->GetModeId() + "/" + ToUtf8(mode->GetName());
            text += "]";
        }
    }
    if (!profile.groups.empty()) text += "; " + profile.groups;
    return text;
}

// Of two Group elements in a view the later one wins, but of two classes with the same Id the
// first. A second Modes element adds to the first. A mode without an Id and a view without a Title
// are dropped, while a class without an Id is kept under the empty one. A class inside a Group
// counts as the view's, and an element name may differ in case, as dataview does.
const char* const kCircuit = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit Racing">
  <Rules>
    <Rule Name="Outings"><Rule Name="Laps" TrackLength="1"/></Rule>
    <MarkerRule Name="Shifts"><Math Marker="Shift">'Gear'</Math></MarkerRule>
    <InternalMarker Id="BEACONS"/>
  </Rules>
  <DataViews>
    <DataView Title="Laps">
      <Group Rule="Ignored"/>
      <Group Rule="Outings" Detail="$(Driver)">
        <Group Rule="Laps" Detail="Lap $(n)"><Group Rule="Sections"/></Group>
        <ComponentClasses>
          <ComponentClass Id="Vexlo.Scatter"><Modes><Mode Id="G" Name="G-G"/></Modes></ComponentClass>
        </ComponentClasses>
      </Group>
      <ComponentClasses>
        <ComponentClass Id="Vexlo.TimeDistance">
          <Modes Default="speed">
            <Mode Id="Speed" Name="Speed &#956;" Channels="Speed" Grid="1"/>
            <Mode Name="no id"/>
            <Mode Id="Engine"/>
          </Modes>
          <Modes><Mode Id="Last"/></Modes>
        </ComponentClass>
        <ComponentClass Id="Vexlo.TimeDistance"><Modes><Mode Id="Dropped"/></Modes></ComponentClass>
        <ComponentClass><Modes Default="None"><Mode Id="A"/></Modes></ComponentClass>
      </ComponentClasses>
    </DataView>
    <DataView><Group Rule="NoTitle"/></DataView>
    <dataview Title="Outings"/>
  </DataViews>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
  <DragGroups Runs="Runs" Splits="Splits"/>
</Profile>)xml";

} // namespace

// Circuit and drag get the same result from the same file except for the last entry: each kind
// takes group names from its own element and passes over the others.
TEST(ProfileFile, FixturesGiveTheirRulesViewsModesAndGroupNames)
{
    TempFolder folder;
    const struct {
        const char* what;
        const wchar_t* kind;
        std::string xml;
        const char* expected;
    } cases[] = {
        {"a full circuit file", L"Circuit", kCircuit,
         "name=Circuit Racing; rules=Outings{Laps } ; markers=Beacons Shifts ; view Laps Outings/$(Driver)(Laps/Lap "
         "$(n)(Sections)) [:None A/] [Vexlo.Scatter: G/G-G] [Vexlo.TimeDistance:speed Speed/Speed \xce\xbc Engine/ "
         "Last/]; view Outings; markers=Beacons ranges=Laps"},
        {"the same file read by a drag profile", L"Drag", kCircuit,
         "name=Circuit Racing; rules=Outings{Laps } ; markers=Beacons Shifts ; view Laps Outings/$(Driver)(Laps/Lap "
         "$(n)(Sections)) [:None A/] [Vexlo.Scatter: G/G-G] [Vexlo.TimeDistance:speed Speed/Speed \xce\xbc Engine/ "
         "Last/]; view Outings; runs=Runs splits=Splits"},
        {"rally and engine groups", L"Rally",
         "<profile Name=\"R\"><RallyGroups Markers=\"Stage Markers\"/><EngineGroups Ranges=\"x\"/></profile>",
         "name=R; rules=; markers=; markers=Stage Markers"},
        {"engine groups", L"Engine", "<Profile Name=\"E\"><EngineGroups Ranges=\"Pulls\"/><RallyGroups Markers=\"x\"/></Profile>",
         "name=E; rules=; markers=; ranges=Pulls"},
        {"a later Profile sibling is read too", L"Circuit",
         "<Profile Name=\"A\"><Rules><R Name=\"One\"/></Rules></Profile>",
         "name=A; rules=One ; markers="},
    };
    for (const auto& c : cases) {
        KindProfile profile(c.kind);
        tstring error;
        ASSERT_TRUE(ReadProfileFile(folder.WriteFile(L"Profile.xml", c.xml), profile, &error)) << c.what;
        // Comparing the whole description means that an extra rule, view or group name fails too.
        EXPECT_EQ(c.expected, Describe(profile)) << c.what;
    }
}

TEST(ProfileFile, ModesReadTheirSettingsAsAComponentChunk)
{
    TempFolder folder;
    KindProfile profile(L"Circuit");
    // Attributes other than Id and Name become values under their own keys, in forms that the
    // readers below must accept or refuse.
    ASSERT_TRUE(ReadProfileFile(folder.WriteFile(L"Profile.xml", R"xml(<Profile Name="P"><DataViews>
      <DataView Title="Laps"><ComponentClasses><ComponentClass Id="Vexlo.Bar"><Modes Default="MAIN">
        <Mode Id="main" Name="Main" Scale="2.5" Count="0x1F" Octal="010" Flag="3" Off="0" Size="640,-480"
              Color="300,2,-1" Rect="1,2,3,4" Text="" Title="Caf&#233;" Bad="x" Short="1,2"/>
      </Modes></ComponentClass></ComponentClasses></DataView></DataViews></Profile>)xml"),
                                profile));
    ASSERT_EQ(profile.views.size(), 1u);
    // Matches no mode. The variable is passed in and out, so a fallback can change it.
    std::string modeId = "none";
    CProfileComponentClass::CMode* mode = profile.views[0]->FindComponentMode("Vexlo.Bar", modeId, false);
    EXPECT_EQ(mode, nullptr);
    // With the fallback allowed, the default is taken. "MAIN" finds the mode "main", so case does
    // not matter here, unlike for the value keys.
    mode = profile.views[0]->FindComponentMode("Vexlo.Bar", modeId, true);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(modeId, "main");   // the default's id is stored for the component
    EXPECT_EQ(mode, profile.views[0]->FindComponentMode("Vexlo.Bar", modeId, false));
    // A class the view does not have gives null even with the fallback allowed.
    EXPECT_EQ(profile.views[0]->FindComponentMode("Vexlo.Dial", modeId, true), nullptr);

    IChunkReader* reader = mode;
    EXPECT_EQ(reader->GetId(), 11);
    EXPECT_TRUE(reader->IsValid());
    EXPECT_FALSE(reader->IsNamed("Mode"));
    EXPECT_EQ(reader->GetFirstChild(), nullptr);
    double scale = 0;
    EXPECT_TRUE(reader->ReadDouble("Scale", scale));
    EXPECT_DOUBLE_EQ(scale, 2.5);
    mode->SetValue("Scale", "9");   // a repeated key keeps its first value
    EXPECT_TRUE(reader->ReadDouble("Scale", scale));
    EXPECT_DOUBLE_EQ(scale, 2.5);
    int count = 0;
    // The hexadecimal prefix is understood: 16 + 15 = 31.
    EXPECT_TRUE(reader->ReadInt("Count", count));
    EXPECT_EQ(count, 31);
    // A leading zero means octal, so "010" is 8 and not 10.
    EXPECT_TRUE(reader->ReadInt("Octal", count));
    EXPECT_EQ(count, 8);
    bool flag = false;
    EXPECT_TRUE(reader->ReadBool("Flag", flag));
    EXPECT_TRUE(flag);
    // The flag is still true from the call before, so false proves that the value was written.
    EXPECT_TRUE(reader->ReadBool("Off", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(reader->ReadInt("Bad", count));
    EXPECT_FALSE(reader->ReadInt("scale", count));   // keys are exact
    SIZE size{};
    EXPECT_TRUE(reader->ReadSize("Size", size));
    EXPECT_EQ(size.cx, 640);
    EXPECT_EQ(size.cy, -480);
    POINT point{};
    EXPECT_FALSE(reader->ReadPoint("Bad", point));
    COLORREF color = 0;
    EXPECT_TRUE(reader->ReadColor("Color", color));
    // Each part is reduced to its low byte: 300 - 256 = 44, 2 stays, and -1 becomes 255.
    EXPECT_EQ(color, RGB(44, 2, 255));
    // Two numbers are too few for a colour, and likewise for the rectangle below.
    EXPECT_FALSE(reader->ReadColor("Short", color));
    RECT rect{};
    EXPECT_TRUE(reader->ReadRect("Rect", rect));
    // The weights pack the four sides into one number, 1 + 20 + 300 + 4000, so swapped sides would
    // be noticed.
    EXPECT_EQ(rect.left + rect.top * 10 + rect.right * 100 + rect.bottom * 1000, 4321);
    EXPECT_FALSE(reader->ReadRect("Short", rect));
    // Starts filled so that the change to an empty text can be seen.
    std::string text = "x";
    EXPECT_TRUE(reader->ReadString("Text", text, true));   // empty is found even when asked to fail
    EXPECT_EQ(text, "");
    tstring wide;
    EXPECT_TRUE(reader->ReadTString("Title", wide));
    EXPECT_EQ(wide, L"Caf\u00e9");
    EXPECT_FALSE(reader->ReadTString("Missing", wide));
    // Id and Name belong to the mode itself and are not among its values; the name is read with
    // GetName.
    EXPECT_FALSE(reader->ReadString("Id", text));
    EXPECT_FALSE(reader->ReadString("Name", text));
    EXPECT_EQ(mode->GetName(), L"Main");
    LOGFONTW font{};
    EXPECT_FALSE(reader->ReadFont("Title", font));
}

TEST(ProfileFile, MissingAndDamagedFilesChangeNothingAndSayWhy)
{
    TempFolder folder;
    const struct {
        const char* what;
        const char* xml;   // null: no file
        // A piece the message must contain: the file's name if it could not be read as XML,
        // otherwise the element or attribute that was expected.
        const wchar_t* inMessage;
    } cases[] = {
        {"no file", nullptr, L"Missing.xml"},
        {"not XML", "<Profile Name=\"A\"><Rules>", L"Profile.xml"},
        {"another root", "<Workbook Name=\"A\"/>", L"\"Profile\""},
        {"a profile without a name", "<Profile><Rules><Rule Name=\"R\"/></Rules></Profile>", L"\"Name\""},
        {"empty", "", L"Profile.xml"},
    };
    for (const auto& c : cases) {
        KindProfile profile(L"Circuit");
        // Marks the state before reading; a reader that set the name too early would overwrite it.
        profile.SetName(L"Before");
        // A null text leaves the file unwritten, while an empty text still writes one, so the two
        // cases differ.
        const std::wstring path = c.xml ? folder.WriteFile(L"Profile.xml", c.xml) : folder.File(L"Missing.xml");
        tstring error;
        EXPECT_FALSE(ReadProfileFile(path, profile, &error)) << c.what;
        EXPECT_NE(error.find(c.inMessage), tstring::npos) << c.what << ": " << ToUtf8(error);
        EXPECT_EQ(profile.GetName(), L"Before") << c.what;
        // The profile without a name does hold a rule, so its refusal must come without keeping
        // that rule.
        EXPECT_TRUE(profile.rangeRules.GetRules().empty()) << c.what;
        EXPECT_TRUE(profile.views.empty()) << c.what;
    }
}

TEST(ProfileFile, BuiltInRulesThisProfileLacksAreReported)
{
    TempFolder folder;
    KindProfile profile(L"Circuit");
    tstring warnings;
    // Unknown built-in rules do not make the read fail; they are skipped and listed in the
    // warnings.
    ASSERT_TRUE(ReadProfileFile(folder.WriteFile(L"Profile.xml", R"xml(<Profile Name="P"><Rules>
      <InternalRange Id="Track Sections"/><InternalMarker Id="Pits"/><InternalMarker Id="Beacons"/>
      <Rule Name="Laps"><InternalRange Id="Gates"/></Rule></Rules></Profile>)xml"),
                                profile, nullptr, &warnings));
    // The wording differs from that for a known rule of another kind of profile, which is "not one
    // of this profile's".
    EXPECT_EQ(warnings, L"The built-in marker rule 'Pits' is not known; it is skipped.\n"
                        L"The built-in range rule 'Gates' is not known; it is skipped.");
    EXPECT_EQ(profile.markerRules.size(), 1u);
    EXPECT_NE(profile.rangeRules.FindRule(L"Track Sections"), nullptr);
}

TEST(ProfileFile, PathJoinsFolderKindLocaleAndAnalysis)
{
    EXPECT_EQ(MakeProfileFilePath(L"C:\\Vexlo\\Profiles", L"Circuit", L"en"),
              L"C:\\Vexlo\\Profiles\\Circuit\\en\\Analysis\\Profile.xml");
    // An empty locale leaves out its folder level, with no doubled separator.
    EXPECT_EQ(MakeProfileFilePath(L"C:\\P", L"Drag", L""), L"C:\\P\\Drag\\Analysis\\Profile.xml");
}

TEST(ProfileFileDamage, RandomDamageIsReadOrRefusedCleanly)
{
    TempFolder folder;
    mutation::Format format;
    // Whole and broken pieces of the profile's own syntax, plus the byte 0xff, which cannot occur
    // in UTF-8.
    format.tokens = {"<Profile", "<Rules>", "</Rules>", "<DataView ", "<Group ", "<Mode ", "<ComponentClass ",
                     "Rule=\"", "Id=\"", "Name=\"", "/>", ">", "\"", "<InternalMarker Id=\"Beacons\"/>", "\xff"};
    format.maxSize = 8192;
    std::mutex lock;
    const mutation::Summary summary = mutation::Run(
        "profile-file", {kCircuit}, format, 300, mutation::FixtureFolder(L"profile-file"), [&](const std::string& bytes) {
            std::wstring path;
            {
                std::lock_guard<std::mutex> guard(lock);
                path = folder.WriteFile(L"Damaged.xml", bytes);
            }
            // A new profile for each input, so nothing read from one damaged file carries over to
            // the next.
            KindProfile profile(L"Circuit");
            tstring error, warnings;
            const bool read = ReadProfileFile(path, profile, &error, &warnings);
            // Damage may leave a readable file, so success is allowed, but a refusal has to come
            // with a message.
            EXPECT_TRUE(read || !error.empty());
        });
    // Without this the test would also pass if the callback had not run at all.
    EXPECT_GE(summary.cases, 300u);
}
