// nelk-tour [--nelk PROGRAM] [--script TOUR] [--out FOLDER]: runs Nelk on the headless display
// under a tour script (tour_script.h), then tells the tour step by step: one line per step with
// its caption, what the mouse pointer rests on and the quick help the pop-up shows, read from
// the step's dump; and draws a contact sheet of all the steps' screenshots, FOLDER/sheet.png.
//
// PROGRAM defaults to the nelk beside this tool, TOUR to the repository's tools/tour/nelk.tour,
// FOLDER to "tour" beside this tool. The program runs in FOLDER, where the script writes its
// screenshots and dumps; those the script names and an old sheet are removed first. Exit status
// 0 when the program ended by itself with exit code 0 and every step's files are there; else a
// message on standard error and status 1 (2 for wrong arguments).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "contact_sheet.h"
#include "input_file.h"
#include "nelk_process.h"
#include "sheet_layout.h"
#include "step_reading.h"
#include "tour_script.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a loaded machine; the tour itself takes about a second.
constexpr std::chrono::seconds kRunLimit{300};

struct Arguments {
    fs::path nelk;
    fs::path script;
    fs::path out;
};

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    std::error_code error;
    const fs::path tool_folder = fs::canonical("/proc/self/exe", error).parent_path();
    Arguments arguments{tool_folder / "nelk", NELK_TOUR_SCRIPT, tool_folder / "tour"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 == argc) return std::nullopt;
        if (option == "--nelk") {
            arguments.nelk = argv[++i];
        } else if (option == "--script") {
            arguments.script = argv[++i];
        } else if (option == "--out") {
            arguments.out = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return Arguments{fs::absolute(arguments.nelk), fs::absolute(arguments.script),
                     fs::absolute(arguments.out)};
}

int fail(const std::string& message) {
    std::cerr << "nelk-tour: " << message << "\n";
    return 1;
}

std::string step_number(std::size_t index) {
    const std::string number = std::to_string(index + 1);
    return number.size() < 2 ? "0" + number : number;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::string_view separator) {
    std::string text;
    for (std::size_t i = from; i < parts.size(); ++i)
        text += (i == from ? "" : std::string(separator)) + parts[i];
    return text;
}

// The files of an earlier tour in the folder, which this one would otherwise be mistaken for.
bool clear_old_files(const fs::path& out, const std::vector<tour::TourStep>& steps, std::string& error) {
    std::error_code failure;
    fs::create_directories(out, failure);
    if (failure) {
        error = out.string() + ": cannot make the folder: " + failure.message();
        return false;
    }
    std::vector<fs::path> old = {out / "sheet.png"};
    for (const tour::TourStep& step : steps) {
        old.push_back(out / step.shot);
        old.push_back(out / step.dump);
    }
    for (const fs::path& file : old) {
        if (fs::remove(file, failure); failure) {
            error = file.string() + ": cannot remove it: " + failure.message();
            return false;
        }
    }
    return true;
}

// Each step's reading, from its dump; its screenshot must be there too.
std::optional<std::vector<tour::StepReading>> read_steps(const fs::path& out,
                                                         const std::vector<tour::TourStep>& steps,
                                                         std::string& error) {
    std::vector<tour::StepReading> readings;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string missing =
            ": missing; nelk did not get to step " + step_number(i) + ", \"" + steps[i].caption + "\"";
        const std::optional<std::string> dump = tool_files::read_input(out / steps[i].dump).text;
        if (!dump) {
            error = (out / steps[i].dump).string() + missing;
            return std::nullopt;
        }
        if (!fs::exists(out / steps[i].shot)) {
            error = (out / steps[i].shot).string() + missing;
            return std::nullopt;
        }
        std::string why;
        std::optional<tour::StepReading> reading = tour::read_step(*dump, why);
        if (!reading) {
            error = (out / steps[i].dump).string() + ": not a dump: " + why;
            return std::nullopt;
        }
        readings.push_back(std::move(*reading));
    }
    return readings;
}

bool make_sheet(const fs::path& out, const fs::path& sheet, const std::vector<tour::TourStep>& steps,
                const std::vector<tour::StepReading>& readings,
                const std::vector<std::vector<std::string>>& details, std::string& error) {
    const std::string first_shot = (out / steps.front().shot).string();
    const std::optional<tour::PictureSize> screen = tour::png_size(first_shot);
    if (!screen) {
        error = first_shot + ": not a PNG";
        return false;
    }
    std::vector<std::string> screenshots;
    std::vector<std::vector<std::string>> lines;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        screenshots.push_back((out / steps[i].shot).string());
        lines.push_back(
            {step_number(i) + ". " + steps[i].caption, details[i].front(), joined(details[i], 1, "; ")});
    }
    const tour::SheetLayout layout(readings, screen->width, screen->height);
    return tour::draw_sheet(layout, "A tour of Nelk: " + std::to_string(steps.size()) + " steps", screenshots,
                            lines, sheet.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: nelk-tour [--nelk PROGRAM] [--script TOUR] [--out FOLDER]\n";
        return 2;
    }
    const std::optional<std::string> script = tool_files::read_input(arguments->script).text;
    if (!script) return fail(arguments->script.string() + ": cannot read the tour script");
    std::string error;
    const auto steps = tour::read_tour(*script, arguments->script.string(), error);
    if (!steps || !clear_old_files(arguments->out, *steps, error)) return fail(error);

    std::cout << "Running " << arguments->nelk.string() << " on the headless display under "
              << arguments->script.string() << ", in " << arguments->out.string() << "\n"
              << std::flush;
    if (!tour::run_under_script(arguments->nelk.string(), arguments->script.string(), arguments->out.string(),
                                kRunLimit, error)) {
        return fail(error);
    }
    const auto readings = read_steps(arguments->out, *steps, error);
    if (!readings) return fail(error);

    std::vector<std::vector<std::string>> details;
    std::int64_t alarms_before = 0;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        details.push_back(tour::step_details((*readings)[i], alarms_before));
        alarms_before = (*readings)[i].alarms;
        std::cout << step_number(i) << ". " << (*steps)[i].caption << ": " << joined(details.back(), 0, "; ")
                  << "\n";
    }
    std::cout << "Nelk ended by itself with exit code 0.\n";

    const fs::path sheet = arguments->out / "sheet.png";
    if (!make_sheet(arguments->out, sheet, *steps, *readings, details, error)) return fail(error);
    std::cout << "Each step's screenshot and dump: " << (arguments->out / "NN.png").string() << ", NN.json\n"
              << "Contact sheet: " << sheet.string() << "\n";
    return 0;
}
