#pragma once

// The numbers of the resources and commands in res/win32/vordex.rc, shared by
// the resource script and the shell. Plain #defines: windres reads this file too.

#define IDR_MAINFRAME 128  // the icon and the accelerator table

#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_SHOW_ONLY_GLASS 32771
// F2: the ten best.
#define ID_SHOW_RECORDS 32772
