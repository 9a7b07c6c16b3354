// The help key (F1) in a frame served by a help instance, answered for that frame or the one
// HM_SET_ACTIVE_WINDOW set: the topic (the highlighted menu item, the focus window or the frame),
// its panel through the help table, and the fall-backs that ask the application (pm/help.h).
#include "help/help_instances.h"
#include "help/help_manager.h"
#include "pm/pm.h"

namespace pm::help {

namespace {

struct Topic {
    SHORT kind = HLPM_FRAME;  // HLPM_*
    USHORT id = 0;
};

// What the help is for: in menu mode (a menu of the frame holds the focus) its highlighted
// item, the deepest open pull-down's; else the focus window, or the frame itself when the
// focus is the frame, its client or outside the frame.
Topic topic_of(HWND frame) {
    const USHORT frame_id = WinQueryWindowUShort(frame, QWS_ID);
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus == NULLHANDLE || !WinIsChild(focus, frame) || focus == frame ||
        focus == WinWindowFromID(frame, FID_CLIENT))
        return {HLPM_FRAME, frame_id};
    if (is_of_class(focus, WC_MENU)) {
        const auto item = static_cast<SHORT>(
            SHORT1FROMMR(WinSendMsg(focus, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), MPVOID)));
        if (item != MIT_NONE) return {HLPM_MENU, static_cast<USHORT>(item)};
    }
    return {HLPM_WINDOW, WinQueryWindowUShort(focus, QWS_ID)};
}

// Shows panel for the client, telling it with HM_ERROR when the library lacks the panel.
void show_or_report(Instance& instance, std::uint16_t panel, HWND client) {
    if (!instance.show(panel)) WinSendMsg(client, HM_ERROR, MPFROMLONG(HMERR_PANEL_NOT_FOUND), MPVOID);
}

void answer(Instance& instance, HWND frame) {
    instance.served(frame);
    const HWND client = client_of(frame);
    const Topic topic = topic_of(frame);
    const HelpTableEntry* entry = instance.table().entry(WinQueryWindowUShort(frame, QWS_ID));
    if (entry != nullptr) {
        if (const std::optional<std::uint16_t> panel = entry->panel_of(topic.id)) {
            show_or_report(instance, *panel, client);
            return;
        }
    }
    const MRESULT handled =
        WinSendMsg(client, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(topic.kind), MPFROM2SHORT(topic.id, 0));
    if (LONGFROMMR(handled) != FALSE) return;
    if (entry != nullptr && entry->extended_panel != 0) {
        show_or_report(instance, entry->extended_panel, client);
    } else {
        WinSendMsg(client, HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
    }
}

}  // namespace

bool answer_help_key(HWND frame) {
    Instance* instance = find_instance(WinQueryHelpInstance(frame));
    if (instance == nullptr) return false;
    answer(*instance, instance->help_key_frame(frame));
    return true;
}

}  // namespace pm::help
