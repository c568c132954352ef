// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as data: every control with its kind, place, caption, hint,
// colours, font, start visibility and tab order. The window is built from this
// table, and the layout test checks the built window against it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vexilo::ui {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb &, const Rgb &) = default;
};

// A font: face, weight and character height in pixels. windowText takes the
// system's window-text colour instead of colour.
struct FontSpec {
    std::string_view face;
    bool bold = false;
    int pixelHeight = 11;
    Rgb colour{};
    bool windowText = false;
};

enum class Kind { BoardGrid, CandidateGrid, Tab, Separator, Button, Label, Memo, Shape, StatusBar };

enum class Line { Solid, DashDotDot };

struct ControlSpec {
    std::string_view name;
    Kind kind = Kind::Label;
    int left = 0, top = 0, width = 0, height = 0;
    std::string_view caption;  // caption or start text; empty for none
    std::string_view hint;     // tool tip; empty for none
    Rgb colour{};              // background of panels and grids, fill of shapes
    Rgb border{};              // frame of shapes
    Line line = Line::Solid;   // frame style of shapes
    const FontSpec *font = nullptr;  // nullptr: the window font
    bool visible = true;
    int tab = -1;              // place in the tab order; -1 for none
    bool rightAligned = false;

    // Builders, so that a row of the table names only what it sets.
    constexpr ControlSpec Text(std::string_view text) const { auto c = *this; c.caption = text; return c; }
    constexpr ControlSpec Hint(std::string_view text) const { auto c = *this; c.hint = text; return c; }
    constexpr ControlSpec Colour(Rgb rgb) const { auto c = *this; c.colour = rgb; return c; }
    constexpr ControlSpec Frame(Rgb rgb, Line style = Line::Solid) const
    {
        auto c = *this;
        c.border = rgb;
        c.line = style;
        return c;
    }
    constexpr ControlSpec Font(const FontSpec &spec) const { auto c = *this; c.font = &spec; return c; }
    constexpr ControlSpec Hidden() const { auto c = *this; c.visible = false; return c; }
    constexpr ControlSpec Tab(int order) const { auto c = *this; c.tab = order; return c; }
    constexpr ControlSpec RightAligned() const { auto c = *this; c.rightAligned = true; return c; }
};

// A row of the layout table: name, kind, left, top, width, height.
constexpr ControlSpec Control(std::string_view name, Kind kind, int left, int top, int width, int height)
{
    ControlSpec c;
    c.name = name;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

struct WindowSpec {
    std::string_view caption;
    int clientWidth, clientHeight;
    Rgb background;
    FontSpec font;
};

const WindowSpec &MainWindowSpec();

// All controls, in stacking order: each lies above the ones before it.
std::span<const ControlSpec> MainWindowControls();

// Finds a control of the table by name; nullptr when there is none.
const ControlSpec *FindControl(std::string_view name);

// The three groups switched together, each in the order in which it is switched.
inline constexpr std::array<std::string_view, 7> kSolvingGroup{"Button6", "Button4", "Button9", "Button3",
                                                                "Button1", "Button8", "Button7"};
inline constexpr std::array<std::string_view, 5> kBrowserGroup{"prevR", "NextR", "ras", "fromLb", "ras_from"};
inline constexpr std::array<std::string_view, 8> kEditorPanelGroup{"memo1",   "Panel9", "Panel10", "Panel11",
                                                                   "Panel12", "Label1", "Label3",  "Button2"};

// Tab colours.
inline constexpr Rgb kLineComplete{204, 255, 204};
inline constexpr Rgb kLineIncomplete{255, 204, 204};
inline constexpr Rgb kRightTabStart{255, 210, 210};

// Board grid cell colours.
inline constexpr Rgb kBoxComplete{204, 255, 204};
inline constexpr Rgb kBoxIncomplete{255, 204, 204};
inline constexpr Rgb kFocusedCell{0, 0, 0};
inline constexpr Rgb kFocusedText{255, 255, 255};
inline constexpr Rgb kGridLines{192, 192, 192};

// Names of the 36 indicator tabs of line 1..9.
struct TabNames {
    std::string right, left, top, bottom;  // p<n>, p<n>l, p<n>u, p<n>d
};
TabNames TabNamesOf(int line);

// Row tops of the row tabs and column lefts of the column tabs, line 1..9.
inline constexpr std::array<int, 9> kRowTabTop{40, 84, 128, 171, 214, 257, 300, 343, 386};
inline constexpr std::array<int, 9> kColumnTabLeft{41, 85, 128, 171, 214, 257, 301, 344, 386};

}  // namespace vexilo::ui
