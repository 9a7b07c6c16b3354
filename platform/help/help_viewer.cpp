// The help viewer's pages and the way back through them: what each Viewer call shows, the
// stack of pages shown before, and dismissing.
#include "help/help_viewer.h"

#include "help/help_viewer_state.h"

namespace pm::help {

namespace {

// A panel the library lacks gives an empty page. show_panel refuses such an id beforehand, but
// follow_link does not check its target.
PageText text_of(const ViewerState& state, const Shown& shown) {
    switch (shown.page) {
        case Page::panel: {
            const Panel* panel = state.library.panel(shown.panel);
            return panel != nullptr ? PageText{panel->heading, panel->runs} : PageText{};
        }
        case Page::contents: return contents_page(state.library);
        case Page::index: return index_page(state.library);
        case Page::help_for_help: return help_for_help_page();
    }
    return {};
}

// The page is shown before it is laid out, so that the first showing lays it out once, at the
// size the viewer opens with.
void show(ViewerState& state, const Shown& shown) {
    state.shown = shown;
    state.text = text_of(state, shown);
    state.has_page = true;
    show_windows(state);
    refresh(state);
}

}  // namespace

void show_page(ViewerState& state, Shown next) {
    // Showing the current page again adds nothing to the way back, and neither does the first page
    // after a dismissal, as has_page is false then.
    if (state.has_page && !state.shown.same_page(next)) {
        // At the limit the oldest page is dropped, so the stack never grows past kMaxBack.
        if (state.back.size() == kMaxBack) state.back.erase(state.back.begin());
        state.back.push_back(state.shown);
    }
    show(state, next);
}

bool go_back(ViewerState& state) {
    if (state.back.empty()) return false;
    // A copy, because pop_back destroys the element that a reference would name.
    const Shown before = state.back.back();
    state.back.pop_back();
    // Calls show, not show_page, which would push the page being left. After A, B, C the stack
    // holds A, B; going back shows B and leaves A.
    show(state, before);
    return true;
}

void follow_link(ViewerState& state, int link) {
    // link is an index into the layout's links; -1, meaning no link, is ignored.
    if (link < 0 || static_cast<std::size_t>(link) >= state.layout.links.size()) return;
    show_page(state, Shown{Page::panel, state.layout.links[static_cast<std::size_t>(link)]});
}

// The windows are kept, only hidden. Clearing has_page makes the next page shown start a new way
// back.
void dismiss(ViewerState& state) {
    state.back.clear();
    state.has_page = false;
    state.shown = Shown{};
    if (state.frame != NULLHANDLE) WinShowWindow(state.frame, FALSE);
}

Viewer::Viewer(const HelpLibrary& library, std::string title, HWND owner)
    : state_(std::make_unique<ViewerState>(library, std::move(title), owner)) {
    // Comes after state_ is set, since the windows work on the state, whose heap address stays the
    // same.
    create_windows(*state_);
}

// The windows go first, while the state their procedures use still exists; state_ is freed after
// this body.
Viewer::~Viewer() { destroy_windows(*state_); }

bool Viewer::show_panel(std::uint16_t id) {
    if (!state_->library.has_panel(id)) return false;
    show_page(*state_, Shown{Page::panel, id});
    return true;
}

void Viewer::show_contents() { show_page(*state_, Shown{Page::contents}); }
void Viewer::show_index() { show_page(*state_, Shown{Page::index}); }
void Viewer::show_help_for_help() { show_page(*state_, Shown{Page::help_for_help}); }
bool Viewer::previous() { return go_back(*state_); }
// The qualifier is needed: inside the class, plain dismiss would name this member.
void Viewer::dismiss() { help::dismiss(*state_); }

void Viewer::set_title(std::string title) {
    state_->title = std::move(title);
    if (state_->frame != NULLHANDLE) WinSetWindowText(state_->frame, state_->title.c_str());
}

void Viewer::place_over(HWND window) {
    state_->relative = window;
    state_->placed = false;
}

HWND Viewer::frame() const { return state_->frame; }
bool Viewer::visible() const { return state_->frame != NULLHANDLE && WinIsWindowVisible(state_->frame); }
Page Viewer::page() const { return state_->shown.page; }
std::uint16_t Viewer::panel_id() const {
    // has_page is tested too, so a dismissed viewer reports 0 whatever page a default Shown holds.
    return state_->has_page && state_->shown.page == Page::panel ? state_->shown.panel : 0;
}

}  // namespace pm::help
