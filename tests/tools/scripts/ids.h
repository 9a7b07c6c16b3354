/* Ids shared by the test scripts and C++. */
#ifndef TEST_IDS_H
#define TEST_IDS_H

#define ID_MAIN 10004
#define ID_TEXT_DIALOG 10027
#define ID_DIALOG_BUTTON 10003
#define ID_EXIT_BUTTON 10022
#define ID_RETURN_BUTTON 10031

#endif
