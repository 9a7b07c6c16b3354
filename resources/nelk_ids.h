/* The identifiers of the Nelk application, shared by its resource script (resources/nelk.rc) and
 * its C++. One number names a control or menu item, its command, its description string and its
 * help entries. Plain #defines only, so that the resource compiler reads this header too. */
#ifndef NELK_IDS_H
#define NELK_IDS_H

/* String 0: the version line. */
#define ID_VERSION 0

/* The image both placeholders have: bitmap 2 and pointer 2, which picture and icon statics show
 * while the run-time builds them. */
#define ID_PLACEHOLDER 2

/* The help table, its one subtable and the general help panel. */
#define ID_HELP_TABLE 10000

/* The main window: its frame, template, menu and accelerator table, and its controls. */
#define ID_BUTTON_DIALOG 10003
#define ID_MAIN_FRAME 10004
#define ID_BUTTON_CHECK 10005
#define ID_BUTTON_CROSS 10023
#define ID_BUTTON_QUESTION 10024
#define ID_BUTTON_EXIT 10022
#define ID_ENTRY_FIELD 10025

/* The main menu. */
#define ID_MENU_FILE 10006
#define ID_MENU_EXIT 10007
#define ID_MENU_HELP 10008
#define ID_MENU_HELP_FOR_HELP 10009
#define ID_MENU_EXTENDED_HELP 10010
#define ID_MENU_KEYS_HELP 10011
#define ID_MENU_HELP_INDEX 10012
#define ID_MENU_TUTORIAL_HELP 10013
#define ID_MENU_SEPARATOR 10014
#define ID_MENU_ABOUT 10015

/* The "Text" dialog: its frame and template, and its button. */
#define ID_TEXT_DIALOG 10027
#define ID_BUTTON_RETURN 10031

/* The pictures of the picture buttons, and the easel icon. */
#define ID_BITMAP_CHECK 10028
#define ID_BITMAP_CROSS 10029
#define ID_BITMAP_QUESTION 10034
#define ID_POINTER_EASEL 10038

#endif
