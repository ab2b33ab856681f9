/* The grammar of maths scripts: one expression, operators in eleven levels of
   precedence, references, literals and calls, with error rules where a user
   typically leaves something out. Every error rule records its message and
   ends the parse. States reduce by default only when consistent, so a state
   reads its lookahead only when its action depends on it: a script such as
   "1 + 2 3" is then reported at the operator the way the grammar's error
   rules say, not after reductions made on a token that cannot follow. */

%require "3.8"
%define api.prefix {MathExpr}
%define api.pure full
%define lr.default-reduction consistent
%define parse.error simple
%define api.token.prefix {MATH_TOKEN_}
%expect 0

%code requires {
#include "mathlang/parse/MathFunctionName.h"
#include "mathlang/syntax/MathNode.h"

class MathParseState;

// Token values are numbers of the tokens the scanner keeps, so the value
// stays a plain record the parser's stacks can copy.
struct MathSemanticValue {
    int token;
    CMathNode* node;
    MathFunctionName* name;
};
}

%define api.value.type {MathSemanticValue}
%param {MathParseState* state}

%code {
#include "data/ChannelDescriptor.h"
#include "mathlang/parse/MathParseState.h"
#include "MathStrings.h"

namespace {

int MathExprlex(MathSemanticValue* value, MathParseState* state)
{
    return state->GetScanner().Lex(state, value->token);
}

void MathExprerror(MathParseState* state, const char* message)
{
    state->OnMathSyntaxError(message);
}

const MathToken& Token(MathParseState* state, int index)
{
    return state->GetScanner().GetToken(index);
}

CMathNode* Binary(MathParseState* state, MathOperator op, CMathNode* left, int opToken, CMathNode* right)
{
    CMathNode* node = new CBinaryOperation(op, left, right);
    node->SetToken(Token(state, opToken));
    return node;
}

CMathNode* Unary(MathParseState* state, MathOperator op, int opToken, CMathNode* operand)
{
    CMathNode* node = new CUnaryOperation(op, operand);
    node->SetToken(Token(state, opToken));
    return node;
}

CMathNode* Literal(MathParseState* state, int token, const char* typeName)
{
    CMathNode* node = new CLiteralNode(Token(state, token));
    node->SetTypeName(typeName);
    return node;
}

}  // namespace
}

%token <token> QNAME 258 QNAME_OPEN 259 INTEGER 260 REAL 261 STRING 262 UNITS 263 IDENT 264
%token <token> STAR 265 "*" SLASH 266 "/" PLUS 267 "+" MINUS 268 "-"
%token <token> GT 269 ">" GE 270 ">=" LT 271 "<" LE 272 "<=" EQ 273 "==" NE 274 "!="
%token <token> ANDAND 275 "&&" OROR 276 "||" NOT 277 "!" BAND 278 "&" BOR 279 "|" XOR 280 "xor"
%token <token> BNOT 281 "~" CARET 282 "^" LPAREN 283 "(" RPAREN 284 ")" COMMA 285 "," POINT 286 "."
%token <token> COLON 287 ":" LBRACKET 288 "["

%type <node> expression or_expr and_expr bor_expr bxor_expr band_expr equality_expr relational_expr
%type <node> additive_expr multiplicative_expr unary_expr power_expr primary reference quoted_reference
%type <node> function_call argument_list literal
%type <name> function_name

%destructor { delete $$; } <node>
%destructor { delete $$; } <name>

%%

script
    : %empty            { state->SetParseResult(nullptr); }
    | expression        { state->SetParseResult($1); }
    ;

expression
    : or_expr           { $$ = $1; }
    | or_expr "!"       { delete $1; state->ReportParseError(IDS_MATH_EXPECTING_OPERATOR, Token(state, $2)); $$ = nullptr; YYABORT; }
    | or_expr "~"       { delete $1; state->ReportParseError(IDS_MATH_EXPECTING_OPERATOR, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

or_expr
    : and_expr                  { $$ = $1; }
    | or_expr "||" and_expr     { $$ = Binary(state, kMathOr, $1, $2, $3); }
    | or_expr "||" error        { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

and_expr
    : bor_expr                  { $$ = $1; }
    | and_expr "&&" bor_expr    { $$ = Binary(state, kMathAnd, $1, $2, $3); }
    | and_expr "&&" error       { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

bor_expr
    : bxor_expr                 { $$ = $1; }
    | bor_expr "|" bxor_expr    { $$ = Binary(state, kMathBitOr, $1, $2, $3); }
    | bor_expr "|" error        { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

bxor_expr
    : band_expr                 { $$ = $1; }
    | bxor_expr "xor" band_expr { $$ = Binary(state, kMathBitXor, $1, $2, $3); }
    | bxor_expr "xor" error     { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

band_expr
    : equality_expr                 { $$ = $1; }
    | band_expr "&" equality_expr   { $$ = Binary(state, kMathBitAnd, $1, $2, $3); }
    | band_expr "&" error           { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

equality_expr
    : relational_expr                       { $$ = $1; }
    | equality_expr "!=" relational_expr    { $$ = Binary(state, kMathNotEqual, $1, $2, $3); }
    | equality_expr "==" relational_expr    { $$ = Binary(state, kMathEqual, $1, $2, $3); }
    | equality_expr "!=" error              { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    | equality_expr "==" error              { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

relational_expr
    : additive_expr                         { $$ = $1; }
    | relational_expr "<" additive_expr     { $$ = Binary(state, kMathLess, $1, $2, $3); }
    | relational_expr ">" additive_expr     { $$ = Binary(state, kMathGreater, $1, $2, $3); }
    | relational_expr "<=" additive_expr    { $$ = Binary(state, kMathLessEqual, $1, $2, $3); }
    | relational_expr ">=" additive_expr    { $$ = Binary(state, kMathGreaterEqual, $1, $2, $3); }
    ;

additive_expr
    : multiplicative_expr                       { $$ = $1; }
    | additive_expr "+" multiplicative_expr     { $$ = Binary(state, kMathAdd, $1, $2, $3); }
    | additive_expr "-" multiplicative_expr     { $$ = Binary(state, kMathSubtract, $1, $2, $3); }
    | additive_expr "+" error                   { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    | additive_expr "-" error                   { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

multiplicative_expr
    : unary_expr                            { $$ = $1; }
    | multiplicative_expr "*" unary_expr    { $$ = Binary(state, kMathMultiply, $1, $2, $3); }
    | multiplicative_expr "/" unary_expr    { $$ = Binary(state, kMathDivide, $1, $2, $3); }
    | multiplicative_expr "*" error         { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    | multiplicative_expr "/" error         { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

unary_expr
    : power_expr        { $$ = $1; }
    | "+" unary_expr    { $$ = $2; }
    | "-" unary_expr    { $$ = Unary(state, kMathNegate, $1, $2); }
    | "!" unary_expr    { $$ = Unary(state, kMathNot, $1, $2); }
    | "~" unary_expr    { $$ = Unary(state, kMathBitNot, $1, $2); }
    ;

power_expr
    : primary                   { $$ = $1; }
    | power_expr "^" primary    { $$ = Binary(state, kMathPower, $1, $2, $3); }
    | power_expr "^" error      { delete $1; state->ReportParseError(IDS_MATH_MISSING_EXPRESSION, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

primary
    : reference UNITS           { $1->SetUnitName(Token(state, $2)); $$ = $1; }
    | reference "[" error
        {
            state->ReportParseError(IDS_MATH_INCOMPLETE_UNITS, Token(state, $2));
            state->SetUnitsHint($1);
            delete $1;
            $$ = nullptr; YYABORT;
        }
    | reference                 { $$ = $1; }
    | function_call             { $$ = $1; }
    | literal                   { $$ = $1; }
    | "(" expression ")"        { $$ = new CGroupNode($2); $$->SetToken(Token(state, $1)); }
    | "(" expression error      { delete $2; state->ReportParseError(IDS_MATH_MISMATCHED_PARENTHESES, Token(state, $1)); $$ = nullptr; YYABORT; }
    ;

reference
    : IDENT ":" quoted_reference    { $3->SetRangeName(Token(state, $1)); $$ = $3; }
    | quoted_reference              { $$ = $1; }
    ;

quoted_reference
    : QNAME
        {
            const MathToken& token = Token(state, $1);
            if (state->FindChannelDescriptor(CQualifiedName(token.text.c_str()))) {
                $$ = new CChannelNode(token);
            } else if (state->FindConstant(token.text)) {
                $$ = new CConstNode(token);
            } else {
                state->ReportParseError(IDS_MATH_UNKNOWN_NAME, token);
                $$ = nullptr; YYABORT;
            }
        }
    | QNAME_OPEN    { state->ReportParseError(IDS_MATH_UNTERMINATED_QUOTE, Token(state, $1)); $$ = nullptr; YYABORT; }
    ;

function_call
    : function_name "(" ")"
        {
            $$ = new CFunctionCall(*$1, nullptr);
            state->PopFunctionHelp($1->parts);
            delete $1;
        }
    | function_name "(" argument_list ")"
        {
            $$ = new CFunctionCall(*$1, $3);
            state->PopFunctionHelp($1->parts);
            delete $1;
        }
    | function_name "(" error   { state->ReportParseErrorAtName(IDS_MATH_MISSING_ARGUMENTS, *$1); delete $1; $$ = nullptr; YYABORT; }
    ;

function_name
    : IDENT
        {
            $$ = new MathFunctionName(Token(state, $1));
            state->PushFunctionHelp($$->name);
        }
    | IDENT error   { state->ReportParseError(IDS_MATH_INCOMPLETE_FUNCTION, Token(state, $1)); $$ = nullptr; YYABORT; }
    | function_name "." IDENT
        {
            $1->Append('.', Token(state, $3));
            state->PushFunctionHelp($1->name);
            $$ = $1;
        }
    | function_name "." error   { state->ReportParseErrorAtName(IDS_MATH_UNKNOWN_FUNCTION, *$1); delete $1; $$ = nullptr; YYABORT; }
    | function_name "." IDENT error
        {
            $1->Append('.', Token(state, $3));
            state->ReportParseErrorAtName(IDS_MATH_INCOMPLETE_FUNCTION, *$1);
            delete $1;
            $$ = nullptr; YYABORT;
        }
    ;

argument_list
    : expression                        { $$ = $1; }
    | argument_list "," expression      { $$ = new CCompoundNode($1, $3); $$->SetToken(Token(state, $2)); }
    | argument_list "," error           { delete $1; state->ReportParseError(IDS_MATH_MISSING_ARGUMENTS, Token(state, $2)); $$ = nullptr; YYABORT; }
    ;

literal
    : REAL      { $$ = Literal(state, $1, "Vexlo.Float"); }
    | INTEGER   { $$ = Literal(state, $1, "Vexlo.Integer"); }
    | STRING    { $$ = Literal(state, $1, "Vexlo.String"); }
    ;

%%

int MathExprParse()
{
    return MathExprparse(&GetMathParseState());
}
