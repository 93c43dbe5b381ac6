// Resource ids of Brevant.exe.
#pragma once

#define IDR_MAINFRAME 128      // program icon
#define IDD_ABOUTBOX 100
#define IDD_RIGHTVIEW 104      // side panel form
#define IDD_GAMEVIEW 353       // game view form (no controls)
#define IDC_CUETIP 339         // cursor over the cue-tip control
#define IDB_SIDEPANEL 137      // the side panel's background, tiled
#define IDD_MSGPOPUP 138       // message window
#define IDB_MSGPOPUP 141       // the message window's picture (white is transparent)

#define IDS_MAINCLASS 59147    // window class of the main frame
#define IDS_APP_TITLE 57344    // caption of the program's message boxes

// About dialog
#define IDC_ABOUT_VERSION 1001
#define IDC_ABOUT_TEXT 1006
#define IDC_ABOUT_DATE 1007

// Side panel
#define IDC_EXIT 1000
#define IDC_LOBBY 1001
#define IDC_PHRASES 1002
#define IDC_TALK_TARGET 1003
#define IDC_SEND 1004
#define IDC_BROWSER 1005
#define IDC_USER_LIST 1006
#define IDC_CHAT_INPUT 1008
#define IDC_SETTINGS 1013
#define IDC_HELP_BUTTON 1014
#define IDC_CHAT_COLOR 1015
#define IDC_CHAT_OUTPUT 1016

// The side panel's user menu (built in code)
#define ID_USER_KICK 107
#define ID_USER_TALK_TO 133
#define ID_USER_ALLOW_LOOK_ON 134
#define ID_USER_DENY_LOOK_ON 135
#define ID_USER_STOP_TALK 136
#define ID_USER_CHECK_NETWORK 32773
#define ID_USER_INFO 32774     // the menu's read-only lines

// Message window
#define IDC_MSG_TEXT 1004
#define IDC_MSG_PICTURE 1020

// Sound settings dialog
#define IDD_SOUNDSET 347
#define IDC_SOUND_EFFECT 1040
