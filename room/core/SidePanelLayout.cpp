/*
 * Places the controls in two groups: the browser, the list and two centred button rows stack down
 * from the top, while the input rows are measured up from the bottom edge. The output pane takes
 * the height left between them. Sizes come from the current rectangles, so repeated calls with the
 * same client size give the same result.
 */
#include "SidePanelLayout.h"

namespace {

int AtLeastZero(int v) { return v < 0 ? 0 : v; }

PanelRect At(const PanelRect& own, int left, int top) { return PanelRect{left, top, own.width, own.height}; }

}  // namespace

SidePanelControls LayoutSidePanel(int clientWidth, int clientHeight, const SidePanelControls& now) {
    const int W = clientWidth + 2;
    const int H = clientHeight;
    const int Hb = now.browser.height;
    const int Hl = now.list.height;
    SidePanelControls out = now;

    out.browser.width = AtLeastZero(W - now.browser.left);
    out.list.width = AtLeastZero(W - now.list.left);

    // Half the width of both buttons plus a 20-pixel gap. With W 302 and two 80-pixel buttons it
    // is 90: help starts at 61 and settings at 161, 20 pixels after help ends.
    int upper = (now.help.width + now.settings.width + 20) / 2;
    out.help = At(now.help, W / 2 - upper, Hb + Hl + 8);
    out.settings = At(now.settings, W / 2 + upper - now.settings.width, Hb + Hl + 8);
    int lower = (now.lobby.width + now.exit.width + 20) / 2;
    out.lobby = At(now.lobby, W / 2 - lower, Hb + Hl + now.help.height + 12);
    out.exit = At(now.exit, W / 2 + lower - now.exit.width, Hb + Hl + now.settings.height + 12);

    out.send = At(now.send, W - now.send.width - 2, H - now.send.height);
    out.input = PanelRect{0, H - now.input.height, AtLeastZero(W - now.send.width - 6), now.input.height};
    out.colour = At(now.colour, W - now.colour.width - 2, H - now.input.height - now.colour.height - 4);
    out.target = At(now.target, W - now.colour.width - now.target.width - 6,
                    H - now.input.height - now.target.height - 4);
    out.phrase = PanelRect{0, H - now.input.height - now.phrase.height - 4,
                           AtLeastZero(W - now.colour.width - now.target.width - 10), now.phrase.height};
    // The 24 is the 20 above the pane plus the 4 above the input row, so the unclamped bottom edge
    // meets the top of phrase.
    out.output = PanelRect{0, Hb + Hl + now.help.height + now.lobby.height + 20, W,
                           AtLeastZero(H - Hb - Hl - now.help.height - now.lobby.height - now.input.height -
                                       now.phrase.height - 24)};
    return out;
}
