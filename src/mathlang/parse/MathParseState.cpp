/*
 * Runs a parse of one math script and collects its outcome. Scanner and parser work through a
 * single shared MathParseState, so ParseMathScript holds its lock from the reset until the results
 * are copied out. During the parse the state receives the token spans, the tree, errors, function
 * help and unit hints, and looks up channels and constants in the profile, data block and layer it
 * was given. These are kept as plain pointers for the lookups.
 */
#include "mathlang/parse/MathParseState.h"

#include "MathStrings.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/constants/MathConstantLookup.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/parse/MathFunctionName.h"
#include "mathlang/parse/UnitsList.h"
#include "platform/LibrarySingleton.h"

MathParseState::MathParseState() = default;

MathParseState::~MathParseState() = default;

namespace {

constinit platform::LibrarySingleton<MathParseState> g_parseState;

}  // namespace

MathParseState& GetMathParseState()
{
    return g_parseState.Get();
}

void DestroyMathParseState()
{
    g_parseState.Destroy();
}

void MathParseState::BeginMathParse(const char* script, CChannelProfile* profile, CDataBlock* dataBlock,
                                    CDataLayer* layer)
{
    // Whatever an earlier parse left behind is cleared here, because the state object outlives a
    // single parse.
    m_result.reset();
    m_script = script;
    m_profile = profile;
    m_dataBlock = dataBlock;
    m_layer = layer;
    m_position = 0;
    m_length = 0;
    m_unknownCharacters = false;
    m_errorId = 0;
    m_errorText.clear();
    m_unitsHint.clear();
    m_helpStack.clear();
}

void MathParseState::SetParseResult(CMathNode* root)
{
    // Takes ownership of the root and deletes a tree that was set before.
    m_result.reset(root);
}

void MathParseState::SetParseError(int id)
{
    // Once an unknown character was seen, it wins over later errors, which are often just a result
    // of the input ending there.
    if (m_unknownCharacters) id = IDS_MATH_UNKNOWN_CHARACTERS;
    m_errorId = id;
    m_errorText = LoadResourceString(id);
}

void MathParseState::ReportParseError(int id, const MathToken& token)
{
    SetParseError(id);
    // After an unknown character the error keeps pointing at that character.
    if (m_unknownCharacters) return;
    m_position = token.position;
    m_length = token.length;
    // The texts of these three errors are formatted again with the offending name from the token.
    if (id == IDS_MATH_UNKNOWN_CHANNEL || id == IDS_MATH_UNKNOWN_CONSTANT || id == IDS_MATH_UNKNOWN_NAME)
        m_errorText.FormatResource(id, FromUtf8(token.text).c_str());
}

void MathParseState::ReportParseErrorAtName(int id, const MathFunctionName& name)
{
    SetParseError(id);
    if (m_unknownCharacters) return;
    m_position = name.token.position;
    m_length = name.token.length;
}

void MathParseState::OnMathSyntaxError(const char* message)
{
    // The parser's own message is not used. The span stays that of the last token scanned: for "1
    // +" that is the plus sign, position 2 and length 1.
    SetParseError(IDS_MATH_INCOMPLETE_EXPRESSION);
}

void MathParseState::PushFunctionHelp(const std::string& name)
{
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    tstring forms;
    tstring description;
    if (registry) {
        registry->GetCallForms(name, forms);
        registry->GetDescription(name, description);
    }
    tstring help;
    if (!forms.empty() && !description.empty()) help = forms + L"\n\n" + description;
    // An entry is pushed even if there is no help text, so that pushes and pops stay in step.
    m_helpStack.push_back(help);
}

void MathParseState::PopFunctionHelp(int count)
{
    // Stops at an empty stack, so a count that is too large does no harm.
    for (; count > 0 && !m_helpStack.empty(); --count) m_helpStack.pop_back();
}

// Only channel and constant nodes can give a hint. If the name is not found or has no quantity,
// the present hint is left as it is.
void MathParseState::SetUnitsHint(CMathNode* reference)
{
    IQuantity* quantity = nullptr;
    if (auto channel = dynamic_cast<CChannelNode*>(reference)) {
        if (CChannelDescriptor* descriptor = FindChannelDescriptor(CQualifiedName(channel->GetToken().text.c_str())))
            quantity = descriptor->GetQuantity();
    } else if (auto constant = dynamic_cast<CConstNode*>(reference)) {
        if (CMathConstant* found = FindConstant(constant->GetToken().text)) quantity = found->GetQuantity();
    }
    if (!quantity) return;
    m_unitsHint = ListQuantityUnits(quantity);
}

// Searches the data block first. Without a layer the profile decides; with one, the layer itself,
// the details layer and the setup sheet layer are tried in that order, and the profile is not
// asked.
CChannelDescriptor* MathParseState::FindChannelDescriptor(const CQualifiedName& name) const
{
    CChannelDescriptor* descriptor = nullptr;
    if (m_dataBlock) {
        if (CChannelDescriptorBlock* block = m_dataBlock->GetDescriptorBlock(); block && block->FindDescriptor(name, &descriptor))
            return descriptor;
    }
    if (!m_layer) return m_profile ? m_profile->FindDescriptor(name, nullptr) : nullptr;
    // The places the checker then finds the channel itself in; which log is
    // active does not matter to a calculation for another one.
    CDataSource* source = m_layer->GetDataSource();
    for (CDataLayer* layer : {m_layer, source ? static_cast<CDataLayer*>(source->GetDetailsLayer()) : nullptr,
                              source ? static_cast<CDataLayer*>(source->GetSetupSheetLayer()) : nullptr}) {
        CChannelDescriptorBlock* block = layer ? layer->GetDescriptorBlock() : nullptr;
        if (block && block->FindDescriptor(name, &descriptor)) return descriptor;
    }
    return nullptr;
}

CMathConstant* MathParseState::FindConstant(const std::string& name) const
{
    return FindMathConstant(name, m_profile, m_dataBlock);
}

void MathParseState::RecordTokenSpan(int position, int length)
{
    // Called for each token, so an error set without a position of its own refers to the latest
    // one.
    m_position = position;
    m_length = length;
}

void MathParseState::OnUnknownCharacter()
{
    m_unknownCharacters = true;
    SetParseError(IDS_MATH_UNKNOWN_CHARACTERS);
}

std::unique_ptr<CMathNode> MathParseState::TakeResult()
{
    return std::move(m_result);
}

void MathExprScanString(const char* text)
{
    GetMathParseState().GetScanner().ScanString(text);
}

int MathExprLex(int& tokenIndex)
{
    MathParseState& state = GetMathParseState();
    return state.GetScanner().Lex(&state, tokenIndex);
}

MathParseOutcome ParseMathScript(const char* script, CChannelProfile* profile, CDataBlock* dataBlock,
                                 CDataLayer* layer)
{
    MathParseState& state = GetMathParseState();
    // Held to the end of the function, since the outcome is read from the same shared state the
    // parse writes to.
    MathParseState::Lock lock(state);
    state.BeginMathParse(script, profile, dataBlock, layer);
    MathExprScanString(script);
    MathExprParse();
    MathParseOutcome outcome;
    outcome.tree = state.TakeResult();
    // A whole expression before an unknown character stays; at any other
    // error the script was not accepted.
    if (state.GetErrorId() != 0 && state.GetErrorId() != IDS_MATH_UNKNOWN_CHARACTERS) outcome.tree.reset();
    outcome.errorId = state.GetErrorId();
    outcome.errorText = state.GetErrorText();
    outcome.position = state.GetPosition();
    outcome.length = state.GetLength();
    outcome.unitsHint = state.GetUnitsHint();
    outcome.functionHelp = state.GetFunctionHelp();
    // The tokens are released only now, after the parser has finished with their indexes.
    state.GetScanner().Reset();
    return outcome;
}
