/*
 * Builds a small container tree and takes it apart again. CTestSheets::Add creates a worksheet,
 * keeps ownership and gives the workbook a bare pointer, so a worksheet is reachable through both
 * the list and the tree. Names are checked against the list alone. Public fields hold the answers
 * a test can change and the events it can check.
 */
#pragma once
// A session's container tree in small: an outermost container that answers
// the session's questions, a workbook container and worksheets owned by a
// list that checks their names.
#include <algorithm>
#include <memory>
#include <vector>

#include "display/colors/ColorScheme.h"
#include "display/controls/ControlContainer.h"
#include "display/worksheet/Worksheet.h"
#include "display/worksheet/WorksheetOwner.h"

// The session's colour schemes with their defaults.
class CTestSession : public IControlSession {
public:
    CTestSession()
    {
        AddDefaultComponentColors(components);
        SetDefaultChannelColors(channels);
        SetDefaultRangeKeyColors(rangeKeys);
    }
    CComponentColorScheme* GetComponentColorScheme() override { return &components; }
    CColorScheme* GetIndexedColorScheme(int which) override
    {
        // Index 0 gives the channel colours, any other the range key colours. The cast gives both
        // branches one pointer type.
        return which == 0 ? static_cast<CColorScheme*>(&channels) : &rangeKeys;
    }
    std::pair<BYTE, BYTE> GetAutoScaleFlags() override { return {1, 0}; }

    CComponentColorScheme components{this};
    CChannelColorScheme channels{this};
    CRangeKeyColorScheme rangeKeys{this};
};

class CTestRoot : public CControlContainer {
public:
    bool IsLocked() override { return locked; }
    bool AreOverlaysEnabled() override { return overlays; }
    bool locked = false;
    bool overlays = true;
};

class CTestSheets : public IWorksheetOwner {
public:
    bool IsWorksheetNameFree(const tstring& name, const CWorksheet* asking) override
    {
        // The asking worksheet is skipped, so it may keep its own name. With nullptr every
        // worksheet counts.
        return std::none_of(sheets.begin(), sheets.end(), [&](const std::unique_ptr<CWorksheet>& sheet) {
            return sheet.get() != asking && sheet->GetName() == name;
        });
    }
    tstring MakeUniqueWorksheetName(const tstring& name) override
    {
        if (IsWorksheetNameFree(name, nullptr)) return name;
        // With "Lap" and "Lap (1)" taken, a request for "Lap" fails at n = 1 and returns "Lap
        // (2)".
        for (int n = 1;; ++n) {
            tstring candidate;
            candidate.Format(L"%s (%i)", name.c_str(), n);
            if (IsWorksheetNameFree(candidate, nullptr)) return candidate;
        }
    }
    IControlSession* GetSession() override { return session; }
    IActionHandler* GetParentActionHandler() override { return nullptr; }
    bool KeepsTimeDistanceMode() override { return keepsModes; }
    void OnWorksheetActivated(CWorksheet*) override { ++activations; }
    void OnActiveControlChanging(CWorksheet*, IControl*) override {}
    void OnShowCursorValuesChanged(CWorksheet*, bool) override {}
    void FillAddMenu(CWorksheet*, CVxlPopupMenu*) override {}
    void OnComponentsLeftOut(CWorksheet*, const std::vector<tstring>& components) override
    {
        leftOut.insert(leftOut.end(), components.begin(), components.end());
    }

    CWorksheet* Add(CControlContainer* workbook)
    {
        // Each worksheet is allocated separately, so pointers to it stay valid when the vector
        // grows.
        sheets.push_back(std::make_unique<CWorksheet>(this));
        workbook->AddChildContainer(sheets.back().get());
        return sheets.back().get();
    }

    std::vector<std::unique_ptr<CWorksheet>> sheets;
    std::vector<tstring> leftOut;   // as the worksheets' loads told
    IControlSession* session = nullptr;
    bool keepsModes = true;
    int activations = 0;
};

// root (unnamed) -> "Book" -> worksheets.
struct TestTree {
    TestTree()
    {
        // A test may set its own session instead, as the print fixture does, and must keep it
        // alive while worksheets use it.
        sheets.session = &session;
        root.AddChildContainer(&book);
    }
    ~TestTree()
    {
        // Works from the leaves up: the book lets go of its worksheets before they are destroyed,
        // then the root lets go of the book.
        for (auto& sheet : sheets.sheets) book.RemoveChildContainer(sheet.get());
        sheets.sheets.clear();
        root.RemoveChildContainer(&book);
    }
    CTestSession session;
    CTestRoot root;
    struct Book : CControlContainer {
        Book() { SetName(L"Book"); }
    } book;
    CTestSheets sheets;
};
