/* The ids of the controls demonstration's resources and windows, shared by its resource script
 * and its code. */
#ifndef CONTROLS_IDS_H
#define CONTROLS_IDS_H

#define ID_NONE 0

/* The main window: frame, menu, accelerators, and the controls of its client. */
#define ID_DEMO_FRAME 100
#define ID_ITEM_LIST 101
#define ID_NOTEBOOK 102

/* The notebook's pages, each a frame with a client of class "DemoPage". */
#define ID_PAGE_SETTINGS 200
#define ID_SLIDER 201
#define ID_VALUE_SET 202
#define ID_PAGE_RECORDS 210
#define ID_CONTAINER 211

/* The menu. */
#define ID_MENU_FILE 300
#define ID_MENU_ABOUT 301
#define ID_MENU_EXIT 302
#define ID_MENU_VIEW 310
#define ID_MENU_VIEW_ICON 311
#define ID_MENU_VIEW_NAME 312
#define ID_MENU_VIEW_TEXT 313
#define ID_MENU_VIEW_TREE 314
#define ID_MENU_SELECT_ALL 315
#define ID_MENU_DESELECT_ALL 316
#define ID_MENU_FLOW 317

/* Strings other than quick-help texts (those share their control's id). */
#define ID_STRING_ABOUT 400

/* Pictures. */
#define ID_BITMAP_TAB 500
#define ID_POINTER_RECORD 501
#define ID_BITMAP_SWATCH 502

#endif
