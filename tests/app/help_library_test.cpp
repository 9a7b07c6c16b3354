// The help library the build puts beside the program (build/Nelk.Hlp, compiled from
// resources/nelk.ipf), read back through the platform's reader as the help manager reads it.
#include "formats/help_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "nelk_ids.h"

namespace {

using pm::help::HelpLibrary;
using pm::help::Panel;
using pm::help::RunKind;

constexpr std::uint16_t kKeysPanel = 9999;
constexpr std::uint16_t kGeneralPanel = ID_HELP_TABLE;
constexpr std::uint16_t kMainPanel = ID_MAIN_FRAME;

// The panel's text, its runs joined, and the panels its links lead to.
std::string text_of(const Panel& panel) {
    std::string text;
    for (const auto& run : panel.runs) text += run.kind == RunKind::text ? run.text : " ";
    return text;
}

std::set<std::uint16_t> links_of(const Panel& panel) {
    std::set<std::uint16_t> targets;
    for (const auto& run : panel.runs)
        if (run.kind == RunKind::link_start) targets.insert(run.target);
    return targets;
}

class NelkHelpLibrary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        pm::help::Opened opened = pm::help::open_library(NELK_HELP);
        ASSERT_EQ(opened.error, pm::help::OpenError::none) << NELK_HELP;
        library_ = new HelpLibrary(std::move(*opened.library));
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    static const HelpLibrary* library_;
};

const HelpLibrary* NelkHelpLibrary::library_ = nullptr;

// The three panels the program names exist, each with a heading, some text and an index entry,
// and each links to the other two; every link leads to a panel of the library.
TEST_F(NelkHelpLibrary, HoldsTheProgramsPanelsLinkedToEachOther) {
    ASSERT_NE(library_, nullptr);
    EXPECT_FALSE(library_->title().empty());
    const std::set<std::uint16_t> named{kKeysPanel, kGeneralPanel, kMainPanel};
    for (std::uint16_t id : named) {
        SCOPED_TRACE(id);
        const Panel* panel = library_->panel(id);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->heading.empty());
        EXPECT_GT(text_of(*panel).size(), 200u);
        std::set<std::uint16_t> others = named;
        others.erase(id);
        std::set<std::uint16_t> links = links_of(*panel);
        for (std::uint16_t target : links) EXPECT_TRUE(library_->has_panel(target)) << target;
        for (std::uint16_t other : others) EXPECT_TRUE(links.contains(other)) << "no link to " << other;
        bool indexed = false;
        for (const auto& entry : library_->index()) indexed = indexed || entry.panel == id;
        EXPECT_TRUE(indexed) << "no index entry";
    }
}

// Help for a control falls back along its parents to the frame's panel (10004 for the main
// window) only when the library has no panel with the control's own id: there is none for any
// control or menu item.
TEST_F(NelkHelpLibrary, HasNoPanelForAControlOrMenuItem) {
    ASSERT_NE(library_, nullptr);
    for (std::uint16_t id = ID_BUTTON_DIALOG; id <= ID_BUTTON_RETURN; ++id) {
        if (id == kMainPanel) continue;
        EXPECT_FALSE(library_->has_panel(id)) << id;
    }
}

// Every menu accelerator is explained on the main window's panel, and the common keys on the
// keys panel.
TEST_F(NelkHelpLibrary, DescribesTheKeys) {
    ASSERT_NE(library_, nullptr);
    ASSERT_TRUE(library_->has_panel(kMainPanel) && library_->has_panel(kKeysPanel));
    const std::string main = text_of(*library_->panel(kMainPanel));
    for (const char* key :
         {"F3", "Shift+F10", "F2", "F9", "F11", "Shift+F2", "Dialog", "Exit", "File", "Help"})
        EXPECT_NE(main.find(key), std::string::npos) << key;
    const std::string keys = text_of(*library_->panel(kKeysPanel));
    for (const char* key :
         {"F1", "F3", "Shift+Tab", "Enter", "Esc", "F10", "Alt+F4", "Alt+Space", "F9", "F11"})
        EXPECT_NE(keys.find(key), std::string::npos) << key;
}

}  // namespace
