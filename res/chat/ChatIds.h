// Resource and control ids of Chat.dll's windows.
#pragma once

// Dialog templates.
#define IDD_SPECIAL_EDITOR 286
// Windows finds a resource by type and number together, so numbers need to be unique only within a
// type; here the templates, menu, icon and bitmaps share no number at all.
#define IDD_PICTURE_PICKER 288
#define IDD_EMOTION_LANG 295
#define IDD_PHRASE_EDIT 296
#define IDD_PRIVATE_CHAT 306
#define IDD_CHAT_FONT 317

// Menus, icons, bitmaps.
#define IDR_SENDKEY_MENU 357
#define IDI_CHAT 307
#define IDB_BACKGROUND 289     // 12 x 12 tile: dialog backgrounds and panels
#define IDB_PICKER_BACK 292    // 48 x 48 white: the picture picker's background
#define IDB_TOOLBAR_BACK 316   // the toolbars' background strip

// Toolbar images (normal, pressed, hover).
#define IDB_EMOTION_PRESSED 319
// The three images of a button do not follow one pattern, so use the names and never an offset
// from the normal image. Colour has normal 320 and hover 321, but pressed 337.
#define IDB_COLOUR 320
#define IDB_COLOUR_HOVER 321
// Bold, italic, underline, font, picture and clear run pressed, normal, hover: 322, 323, 324 here.
#define IDB_BOLD_PRESSED 322
#define IDB_BOLD 323
#define IDB_BOLD_HOVER 324
#define IDB_ITALIC_PRESSED 325
#define IDB_ITALIC 326
#define IDB_ITALIC_HOVER 327
#define IDB_UNDERLINE_PRESSED 328
#define IDB_UNDERLINE 329
#define IDB_UNDERLINE_HOVER 330
#define IDB_FONT_PRESSED 331
#define IDB_FONT 332
#define IDB_FONT_HOVER 333
#define IDB_PICTURE_PRESSED 334
#define IDB_PICTURE 335
#define IDB_PICTURE_HOVER 336
#define IDB_COLOUR_PRESSED 337
#define IDB_EMOTION 338
#define IDB_EMOTION_HOVER 339
#define IDB_CLEAR_PRESSED 340
#define IDB_CLEAR 341
#define IDB_CLEAR_HOVER 342
// Exit runs the other way round: hover 343, normal 344, pressed 345.
#define IDB_EXIT_HOVER 343
#define IDB_EXIT 344
#define IDB_EXIT_PRESSED 345
// Undo and newline are interleaved from 346 to 351, so neither set can be moved as a block.
#define IDB_UNDO_HOVER 346
#define IDB_NEWLINE 347
#define IDB_NEWLINE_HOVER 348
#define IDB_UNDO_PRESSED 349
#define IDB_UNDO 350
#define IDB_NEWLINE_PRESSED 351
#define IDB_EDITOR_HOVER 353
#define IDB_EDITOR 354
#define IDB_EDITOR_PRESSED 355

// Send-key menu commands.
#define ID_SEND_CTRL_ENTER 40013
// Menu commands and control notifications both arrive as WM_COMMAND with a 16-bit id, so these
// stay clear of the control ids, which end at 1066 here.
#define ID_SEND_ENTER 40014
#define ID_CLOSE_AFTER_SEND 40015

// Private chat window (306).
#define IDC_PC_INPUT 1002
// Control ids need to be unique only within their own window. 1005 is IDC_PC_REPLY here but
// IDC_SE_APPLY in the editor, so a constant with the wrong prefix compiles and reaches another
// control.
#define IDC_PC_SEND 1004
#define IDC_PC_REPLY 1005
#define IDC_PC_EMOTION 1006
#define IDC_PC_EDITOR 1007
#define IDC_PC_VIEW 1035
#define IDC_PC_CLOSE 1037
#define IDC_PC_HISTORY 1038
#define IDC_PC_PICTURE 1039
#define IDC_PC_PARTICIPANTS 1040
#define IDC_PC_CLEAR 1044
#define IDC_PC_EXIT 1045
#define IDC_PC_PANEL_TOP 1060
#define IDC_PC_PANEL_BOTTOM 1061
#define IDC_PC_FONT 1062
#define IDC_PC_COLOUR 1063
#define IDC_PC_COLOUR_PICKER 1064
#define IDC_PC_UNUSED_LIST 1065
#define IDC_PC_SENDKEY 1066

// Special chat editor (286).
#define IDC_SE_INPUT 1002
#define IDC_SE_PREVIEW 1003
#define IDC_SE_SEND 1004
#define IDC_SE_APPLY 1005
#define IDC_SE_EFFECT 1006
#define IDC_SE_COLOUR_PICKER 1011
#define IDC_SE_NEWLINE 1012
#define IDC_SE_PICTURE 1013
#define IDC_SE_CLEAR 1014
#define IDC_SE_HINT 1016
#define IDC_SE_PANEL_TOP 1019
#define IDC_SE_UNDO 1020
#define IDC_SE_FONT 1046
#define IDC_SE_COLOUR 1052
#define IDC_SE_BOLD 1054
#define IDC_SE_ITALIC 1055
#define IDC_SE_UNDERLINE 1056
#define IDC_SE_PANEL_BOTTOM 1059

// Emotion-language dialog (295) and phrase editor (296).
#define IDC_EL_LIST 1025
// 1037 and 1038 are also IDC_PC_CLOSE and IDC_PC_HISTORY in the private chat window.
#define IDC_EL_DELETE 1033
#define IDC_EL_ADD 1034
#define IDC_EL_EDIT 1036
#define IDC_EL_CHOOSE 1037
#define IDC_EL_EXIT 1038
// The phrase editor's ids fall into the gaps of the emotion-language dialog's, with no number in
// common.
#define IDC_PE_TO_SELF 1027
#define IDC_PE_TO_OTHERS 1028
#define IDC_PE_SELF_TALK 1029
#define IDC_PE_COMMAND 1031

// Font dialog (317).
#define IDC_FD_UNDERLINE 1007
#define IDC_FD_SIZE 1010
#define IDC_FD_FACE 1047
#define IDC_FD_STYLE 1048
// Same number as IDC_SE_COLOUR, in a different dialog.
#define IDC_FD_COLOUR 1052
#define IDC_FD_CHARSET 1053
