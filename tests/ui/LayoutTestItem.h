/*
 * Answers the layout's questions about cell, span, alignment, stretch and indent straight from
 * public fields, so a test can change them between two passes. What the layout does in return is
 * kept for checking: the last rectangle it set and how often it marked the item or asked for its
 * size.
 */
#pragma once
// A layout item with fixed values, recording where the layout put it.

#include "interfaces/window/WindowInterfaces.h"

struct LayoutTestItem : IVxlLayoutableItem {
    int x = 0, y = 0, spanX = 1, spanY = 1;
    int alignX = 0, alignY = 0, stretchX = 0, stretchY = 0;
    int indentX = 0, indentY = 0;
    SIZE size{10, 10};
    // Stays at -1 on each side until SetBounds is called.
    RECT bounds{-1, -1, -1, -1};
    int dirtyCalls = 0;
    int sizeCalls = 0;

    LayoutTestItem(int column, int row, int cx, int cy) : x(column), y(row), size{cx, cy} {}

    IVxlWindow* GetWindow() override { return nullptr; }
    int GetX() override { return x; }
    int GetY() override { return y; }
    int GetAlignX() override { return alignX; }
    int GetAlignY() override { return alignY; }
    int GetStretchX() override { return stretchX; }
    int GetStretchY() override { return stretchY; }
    int GetSpanX() override { return spanX; }
    int GetSpanY() override { return spanY; }
    int GetIndentX() override { return indentX; }
    int GetIndentY() override { return indentY; }
    bool IsVisible() override { return true; }
    void SetLayoutDirty(bool) override { ++dirtyCalls; }
    // Only counted, since size already holds the answer.
    void CalcDefaultSize() override { ++sizeCalls; }
    void GetDefaultSize(SIZE* out) override { *out = size; }
    bool GetClientRect(RECT*) override { return false; }
    void SetBounds(const RECT* rect) override { bounds = *rect; }
};
