// Runs the sound settings dialog modally and works it from a timer: reads
// the check box, clicks it if asked, then presses OK or Cancel.
#pragma once

struct DialogScript {
    int sawChecked = -1;
    bool clickBox = false;
    int button = 2;   // IDCANCEL
};

// The dialog's result (IDOK or IDCANCEL).
int RunSoundDialog(DialogScript& script);
