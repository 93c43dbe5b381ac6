// Window sizes for several clients on one display: each game view wider than
// tall, and big enough that the top view (F2, and a looker-on's first view)
// shows the whole table with its rails and all six pockets. The camera's own
// rule turns a view size into the top view's field of view.
#pragma once

// The top view of a game view of width x height pixels shows the rails'
// outer edge with a small margin on every side.
bool TopViewShowsTable(int width, int height);

// The tallest view height, at most maxHeight and below width, whose top view
// shows the whole table; 0 when there is none.
int FittingViewHeight(int width, int maxHeight);

struct WindowLayout {
    int columns = 0, rows = 0;
    int windowWidth = 0, windowHeight = 0;
    int viewHeight = 0;   // what the view's height will be
    bool fits = false;    // every view wider than tall, the whole table in its top view
};

// Lays out count windows in a grid on a screen of screenWidth x screenHeight.
// A window shows its whole view when it is at least minWindowWidth wide; its
// view is viewWidth wide and chromeHeight shorter than the window. Of the
// grids whose cells are wide enough, the one whose views are tallest (then
// the one with fewer rows); when none fits, the windows stand side by side at
// full height, as wide as the screen allows.
WindowLayout FitWindows(int count, int screenWidth, int screenHeight, int viewWidth, int minWindowWidth,
                        int chromeHeight);
