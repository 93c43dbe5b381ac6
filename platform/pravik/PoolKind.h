// What our game-kind library answers for game kind 40 that others need too:
// the data set writes into the game's folder and its help document.
#pragma once

const char kPoolKindFolder[] = "Brevant";
// The browser pane's start page: a name that never resolves (reserved for examples).
const char kPoolKindStartPage[] = "http://www.brevant.example/news/start.htm";
// The help document, in the game's folder (the program's current directory).
const char kPoolKindHelpDocument[] = "help.htm";
