/* The records of the demonstration's container: two groups of fruit as a small tree, each
 * record with the one icon and its name in every view's field. */
#include "controls_demo.h"
#include "controls_ids.h"

namespace {

struct RecordText {
    const char* pszName;
    int iParent; /* index of the parent record, -1 at the top */
};

const RecordText aRecords[] = {
    {"Orchard", -1}, {"Apples", 0}, {"Pears", 0}, {"Plums", 0}, {"Garden", -1}, {"Figs", 4}, {"Quinces", 4},
};
constexpr ULONG cRecords = sizeof aRecords / sizeof aRecords[0];

}  // namespace

VOID FillRecords(HWND hwndPage) {
    const HWND hwndContainer = WinWindowFromID(hwndPage, ID_CONTAINER);
    const HPOINTER hptrRecord = WinLoadPointer(HWND_DESKTOP, hmodResources, ID_POINTER_RECORD);
    PRECORDCORE apRecords[cRecords] = {};
    for (ULONG i = 0; i < cRecords; ++i) {
        PRECORDCORE pRecord = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(hwndContainer, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMLONG(1))));
        if (pRecord == NULL) return;
        PSZ pszName = const_cast<PSZ>(aRecords[i].pszName);
        pRecord->pszIcon = pRecord->pszName = pRecord->pszText = pRecord->pszTree = pszName;
        pRecord->hptrIcon = pRecord->hptrMiniIcon = hptrRecord;
        pRecord->flRecordAttr = aRecords[i].iParent < 0 ? CRA_EXPANDED : 0;
        RECORDINSERT ri = {sizeof ri,
                           reinterpret_cast<PRECORDCORE>(CMA_END),
                           aRecords[i].iParent < 0 ? NULL : apRecords[aRecords[i].iParent],
                           TRUE,
                           CMA_TOP,
                           1};
        WinSendMsg(hwndContainer, CM_INSERTRECORD, MPFROMP(pRecord), MPFROMP(&ri));
        apRecords[i] = pRecord;
    }
}
