// Where the side panel's controls go when it is sized: a pure function of the
// client size and the controls' current rectangles (pixels).
#pragma once

struct PanelRect {
    int left, top, width, height;
};

// The controls of dialog 104 that the layout moves.
struct SidePanelControls {
    PanelRect browser;   // 1005
    PanelRect list;      // 1006
    PanelRect help;      // 1014
    PanelRect settings;  // 1013
    PanelRect lobby;     // 1001
    PanelRect exit;      // 1000
    PanelRect send;      // 1004
    PanelRect input;     // 1008
    PanelRect colour;    // 1015
    PanelRect target;    // 1003, the closed combo box
    PanelRect phrase;    // 1002, the closed combo box
    PanelRect output;    // 1016
};

// Each control's new rectangle. A size that a small client would make
// negative is 0.
SidePanelControls LayoutSidePanel(int clientWidth, int clientHeight, const SidePanelControls& now);
