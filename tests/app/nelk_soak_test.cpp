// A long random run over the program: pointer moves, presses, clicks, keys and waits from a fixed
// seed, 200,000 of them or as many as NELK_SOAK_STEPS says (a multiple of 10,000, at least 30,000),
// with a dump every 10,000 steps. The program must still be running at the end (the last dump is
// there), end with exit code 0 once the script is done (in the sanitizer build any leak fails that
// exit), and hold as much memory at each dump after the warm-up as it held then, once what its
// top-level windows' backing surfaces take is set aside.
//
// The steps keep away from every way out of the program: F3 and Alt+F4 are never pressed; no
// press lands on the "Exit" button or on the main frame outside its client (title bar, system
// menu and min/max buttons, borders, action bar), nor on the minimised icon; so menus open only
// from the keyboard, and while one may be open no press, Enter or Space comes, nor the letters
// of the dangerous items (File "Exit", and Close, Move, Size, Minimize, Maximize, Restore of the
// system menu), until Esc has closed it. Keys that move or size the main frame are left out too
// (Alt+F7, Alt+F8, Alt+F10), and Alt+F9 is always followed by Alt+F5, so the frame stays where
// the first run found it. The main window's push buttons take the default emphasis when the
// keyboard walks onto them, and keep it when a click moves the focus on, so Enter in the main
// window may push "Exit": Enter comes only right after Alt+d, which gives the emphasis to
// "Dialog" (and opens the "Text" dialog, where Enter goes then). Space comes only right after two
// clicks on the entry field, so it never reaches a focused "Exit": one click is not enough, for a
// press soon after another at the same place is a double click and no press, and a double click
// gives the field no focus (keys since the first click may have moved the focus on to "Exit");
// of two clicks, one is a press. The letters e, c and x
// (the mnemonics of "Exit", Close and Maximize) never come at all.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "nelk_run.h"

namespace {

using namespace nelk_test;

constexpr int kDefaultSteps = 200000;
constexpr int kDumpEvery = 10000;
constexpr int kWarmUpSteps = 20000;
// The memory counted at a dump is what the allocator has handed out less what the top-level
// windows' backing surfaces take: a surface is as large as its window (4 bytes a pixel, at most
// 4096 pixels each way), so a help window sized to 2049 x 1396 holds 11.4 MB in its surface
// without leaking anything. The warm-up value is the most counted at a dump of the
// warm-up, and no later dump may count more than this above it. A leak of 16 bytes a step would
// add 16 * (200,000 - 20,000) = 2.9 MB by the end and pass the bound after 32,768 leaking steps.
// What the program holds for a while (a help window or the "Text" dialog open at one dump and
// not at another) moves it by less. Counting less than at the warm-up is no leak and is not bounded.
constexpr std::int64_t kMemoryBound = 512 * 1024;
constexpr int kMaxSurfaceSide = 4096;
// A run of 200,000 steps takes seconds (a quarter of a minute under the sanitizers); the program
// is given ten minutes for each 200,000 before it is taken to have hung.
constexpr int kSecondsPer200000Steps = 600;
constexpr std::uint32_t kSeed = 20261222;

// Where the main window lies, from a first run's dump.
struct Layout {
    Rect frame, client, exit_button, entry_field, minimised;
};

// Writes the random steps. The generator draws from its own engine, so the script depends only
// on the seed and the layout.
class SoakScript {
  public:
    SoakScript(const Layout& layout, std::uint32_t seed) : layout_(layout), random_(seed) {}

    std::string generate(int steps) {
        while (steps_ < steps) {
            if (menu_steps_left_ > 0) {
                menu_step();
            } else {
                free_step();
            }
        }
        return std::move(text_);
    }

    int steps() const { return steps_; }

  private:
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(high - low + 1)));
    }

    // One step of the script; a dump after every kDumpEvery of them.
    void step(const std::string& line) {
        text_ += line;
        text_ += '\n';
        ++steps_;
        if (steps_ % kDumpEvery == 0) text_ += "dump " + dump_name(steps_) + "\n";
    }

    void move_anywhere() {
        step("move " + std::to_string(between(-20, 1043)) + " " + std::to_string(between(-20, 787)));
    }

    bool pressable(std::int64_t x, std::int64_t y) const {
        if (layout_.exit_button.grown(4).contains(x, y)) return false;
        if (layout_.minimised.grown(4).contains(x, y)) return false;
        if (layout_.client.contains(x, y)) return true;
        return !layout_.frame.grown(4).contains(x, y);
    }

    void move_to_pressable() {
        std::int64_t x = 0, y = 0;
        do {
            // Half of the presses go to the main window's client, where its controls are.
            if (below(2) == 0) {
                x = between(layout_.client.x, layout_.client.x + layout_.client.cx - 1);
                y = between(layout_.client.y, layout_.client.y + layout_.client.cy - 1);
            } else {
                x = between(0, 1023);
                y = between(0, 767);
            }
        } while (!pressable(x, y));
        step("move " + std::to_string(x) + " " + std::to_string(y));
    }

    std::string button() { return std::to_string(between(1, 3)); }

    static const std::vector<std::string>& plain_keys() {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> k;
            for (char c = 'a'; c <= 'z'; ++c) {
                if (c == 'e' || c == 'c' || c == 'x') continue;
                k.push_back(std::string(1, c));
                k.push_back(std::string(1, static_cast<char>(c - 'a' + 'A')));
            }
            for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
            for (const char* name :
                 {"Tab", "Shift+Tab", "Left", "Right", "Up", "Down", "Esc", "Backspace", "Home", "End",
                  "Delete", "F1", "F2", "F9", "F11", "Shift+F10", "Shift+F2", "Alt+d"}) {
                k.push_back(name);
            }
            return k;
        }();
        return keys;
    }

    // Keys that open a menu: what follows is a menu step until it is closed.
    static const std::vector<std::string>& menu_openers() {
        static const std::vector<std::string> keys = {"Alt", "F10", "Alt+f", "Alt+h", "Alt+Space"};
        return keys;
    }

    // Keys harmless with a menu open: moving between items and menus, help on an item, and
    // letters that are no dangerous item's mnemonic.
    static const std::vector<std::string>& menu_keys() {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> k = {"Left", "Right", "Up", "Down", "Tab", "F1", "Home", "End"};
            for (const char c : std::string("abdfghijklopqtuvwyz0123456789")) k.push_back(std::string(1, c));
            return k;
        }();
        return keys;
    }

    void free_step() {
        const std::uint32_t roll = below(100);
        if (roll < 38) {
            move_anywhere();
        } else if (roll < 48) {
            move_to_pressable();
            step("click " + button());
        } else if (roll < 53) {
            move_to_pressable();
            step("dblclick " + button());
        } else if (roll < 58) {
            // A press, a drag over anything, the release.
            move_to_pressable();
            const std::string held = button();
            step("down " + held);
            for (std::uint32_t moves = below(5); moves > 0; --moves) move_anywhere();
            step("up " + held);
        } else if (roll < 85) {
            const std::vector<std::string>& keys = plain_keys();
            step("key " + keys[below(static_cast<std::uint32_t>(keys.size()))]);
        } else if (roll < 89) {
            if (below(2) == 0) {
                // Space for the entry field (or the dialog or a help window on top).
                step("move " + std::to_string(layout_.entry_field.centre_x()) + " " +
                     std::to_string(layout_.entry_field.centre_y()));
                step("click 1");
                step("click 1");
                step("key Space");
            } else {
                // Enter with the default emphasis on "Dialog": it opens the "Text" dialog, or
                // Enter goes to the dialog or help window on top.
                step("key Alt+d");
                step("key Enter");
            }
        } else if (roll < 91) {
            step("key Alt+F9");
            step("key Alt+F5");
        } else if (roll < 95) {
            const std::vector<std::string>& keys = menu_openers();
            step("key " + keys[below(static_cast<std::uint32_t>(keys.size()))]);
            menu_steps_left_ = 1 + static_cast<int>(below(8));
        } else {
            step("wait " + std::to_string(between(0, 1500)));
        }
    }

    void menu_step() {
        if (--menu_steps_left_ == 0) {
            // Out of a pull-down, then out of the menu; a spare Esc does no harm.
            step("key Esc");
            step("key Esc");
            step("key Esc");
            return;
        }
        const std::uint32_t roll = below(10);
        if (roll < 3) {
            move_anywhere();
        } else if (roll < 9) {
            const std::vector<std::string>& keys = menu_keys();
            step("key " + keys[below(static_cast<std::uint32_t>(keys.size()))]);
        } else {
            step("wait " + std::to_string(between(0, 1500)));
        }
    }

    const Layout layout_;
    std::mt19937 random_;
    std::string text_;
    int steps_ = 0;
    int menu_steps_left_ = 0;

  public:
    static std::string dump_name(int step) { return "soak-" + std::to_string(step) + ".json"; }
};

// NELK_SOAK_STEPS, or the default; 0 when it is no multiple of kDumpEvery with dumps past the warm-up.
int soak_steps() {
    const char* text = std::getenv("NELK_SOAK_STEPS");
    if (text == nullptr || *text == '\0') return kDefaultSteps;
    char* end = nullptr;
    const long steps = std::strtol(text, &end, 10);
    if (*end != '\0' || steps % kDumpEvery != 0 || steps <= kWarmUpSteps || steps > 100000000) return 0;
    return static_cast<int>(steps);
}

// The bytes the top-level windows' backing surfaces take, from a dump's windows and their sizes.
std::int64_t surface_bytes(const JsonValue& dump) {
    std::int64_t bytes = 0;
    if (const JsonValue* windows = dump.find("windows")) {
        for (const JsonValue& window : windows->array) {
            if (number_of(window, "parent") != HWND_DESKTOP) continue;
            const Rect rect = rect_of(window);
            if (rect.cx <= 0 || rect.cy <= 0) continue;
            bytes += std::int64_t{4} * std::min<std::int64_t>(rect.cx, kMaxSurfaceSide) *
                     std::min<std::int64_t>(rect.cy, kMaxSurfaceSide);
        }
    }
    return bytes;
}

class NelkSoak : public NelkFolder {
  protected:
    // The main window's layout, and that Alt+F9 then Alt+F5 gives it back where it was.
    Layout learn_layout() const {
        const Outcome first =
            run("dump layout.json\n"
                "key Alt+F9\n"
                "dump minimised.json\n"
                "key Alt+F5\n"
                "dump restored.json\n");
        EXPECT_TRUE(first.ended_by_itself && first.exit_code == 0) << first.err;
        const std::optional<JsonValue> layout = dump("layout.json");
        const std::optional<JsonValue> minimised = dump("minimised.json");
        const std::optional<JsonValue> restored = dump("restored.json");
        if (!layout || !minimised || !restored) {
            ADD_FAILURE() << "no dumps from the first run";
            return {};
        }
        const JsonValue* frame = main_frame(*layout);
        const JsonValue* client = main_client(*layout);
        const JsonValue* exit_button = main_control(*layout, 10022);
        const JsonValue* entry_field = main_control(*layout, 10025);
        const JsonValue* icon = main_frame(*minimised);
        const JsonValue* back = main_frame(*restored);
        if (!frame || !client || !exit_button || !entry_field || !icon || !back) {
            ADD_FAILURE() << "the first run shows no main window";
            return {};
        }
        EXPECT_EQ(rect_of(*back), rect_of(*frame)) << "Alt+F5 does not give the frame back after Alt+F9";
        return {rect_of(*frame), rect_of(*client), rect_of(*exit_button), rect_of(*entry_field),
                rect_of(*icon)};
    }
};

TEST_F(NelkSoak, ManyRandomStepsNeitherEndNorGrowIt) {
    const int kSteps = soak_steps();
    ASSERT_GT(kSteps, 0) << "NELK_SOAK_STEPS is a multiple of " << kDumpEvery << " above " << kWarmUpSteps;
    const Layout layout = learn_layout();
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(layout.exit_button.cx, 0);

    SoakScript generator(layout, kSeed);
    const std::string script = generator.generate(kSteps);
    // The last draw may have written a few steps more; the dumps stop at the last multiple.
    const int dumps = generator.steps() / kDumpEvery;
    ASSERT_EQ(dumps, kSteps / kDumpEvery);
    // The script is the same every time: the seed fixes it.
    EXPECT_EQ(SoakScript(layout, kSeed).generate(kSteps), script);

    const auto started = std::chrono::steady_clock::now();
    const Outcome nelk =
        run(script, std::chrono::seconds(kSecondsPer200000Steps * ((kSteps + 199999) / 200000)));
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("seconds", static_cast<int>(seconds));

    // How far it got: the last dump written.
    int reached = 0;
    while (reached < dumps && fs::exists(path(SoakScript::dump_name((reached + 1) * kDumpEvery)))) ++reached;
    ASSERT_TRUE(nelk.ended_by_itself)
        << "still running after " << seconds << " s, at least " << reached * kDumpEvery << " steps done\n"
        << nelk.err;
    EXPECT_EQ(nelk.exit_code, 0) << nelk.err;
    ASSERT_EQ(reached, dumps) << "the program ended between step " << reached * kDumpEvery << " and step "
                              << (reached + 1) * kDumpEvery << "\n"
                              << nelk.err;

    std::int64_t warm = -1;
    std::string figures;
    for (int i = 1; i <= dumps; ++i) {
        const std::optional<JsonValue> state = dump(SoakScript::dump_name(i * kDumpEvery));
        ASSERT_TRUE(state) << "unreadable dump at step " << i * kDumpEvery;
        EXPECT_NE(main_frame(*state), nullptr) << "no main window at step " << i * kDumpEvery;
        const std::int64_t held = number_of(*state, "memory");
        ASSERT_GT(held, 0) << "no memory figure at step " << i * kDumpEvery;
        const std::int64_t surfaces = surface_bytes(*state);
        const std::int64_t memory = held - surfaces;
        figures += " " + std::to_string(held) + "/" + std::to_string(surfaces);
        if (i * kDumpEvery <= kWarmUpSteps) {
            warm = std::max(warm, memory);
        } else {
            EXPECT_LE(memory - warm, kMemoryBound)
                << "memory grew by step " << i * kDumpEvery << " from " << warm << " to " << memory
                << " bytes (" << held << " held, " << surfaces << " in the windows' surfaces)";
        }
    }
    ASSERT_GE(warm, 0);
    std::printf("soak: %d steps in %lld s; memory held / in the windows' surfaces at each dump (bytes):%s\n",
                generator.steps(), static_cast<long long>(seconds), figures.c_str());
}

}  // namespace
