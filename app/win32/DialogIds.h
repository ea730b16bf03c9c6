#pragma once

// The dialog templates of res/win32/dialogs.rc and their controls. Plain
// macros, since the resource compiler reads this file too. The shell's own
// resources (icon, menu, accelerators, strings: 128) are in res/win32/vordex.rc.

#define IDD_VORDEX_ABOUT 100
#define IDD_VORDEX_NAME 130
#define IDD_VORDEX_SETTINGS 133
#define IDD_VORDEX_RECORDS 140

#define IDI_VORDEX_ICON 128

// The name dialog.
#define IDC_NAME_EDIT 1000

// The settings dialog.
#define IDC_LEVEL_LIST 1001
#define IDC_ONE_LEVEL 1002
#define IDC_ALL_LEVEL 1003
#define IDC_ACCEPT 1004
#define IDC_MUSIC 1006
#define IDC_SOUNDS 1007

// The records dialog: the static of row r (0 the headings, 1 to 10 the
// places) and column c (place, name, score, lines, time) is
// IDC_RECORDS_CELL + 10 * r + c.
#define IDC_RECORDS_CELL 1100
#define RECORDS_COLUMNS 5
