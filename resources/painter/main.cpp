// orvex-painter: paints every listed bitmap into <out>/<id>.bmp and writes
// <out>/manifest.txt, the record of what it painted that the build and tests read.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "resources/painter/painter_error.h"
#include "resources/painter/painting.h"

namespace {

namespace painter = orvex::painter;

// Writes one line per job in the order of the jobs, five fields separated by spaces; the id
// appears twice, alone and as the file name, so bitmap 330 ends its line with "330.bmp".
std::string manifest_of(const std::vector<painter::PaintJob>& jobs) {
    std::string text = "# id width height role file (written by orvex-painter)\n";
    for (const painter::PaintJob& job : jobs) {
        const std::string id = std::to_string(job.listed->id);
        text += id + " " + std::to_string(job.listed->width_px) + " " +
                std::to_string(job.listed->height_px) + " " + job.listed->role + " " + id +
                ".bmp\n";
    }
    return text;
}

}  // namespace

// Returns 0 on success, 1 when an exception is caught or --strict finds problems, and 2 when --out
// is missing.
int main(int argc, char** argv) {
    CLI::App app{"Paints the bitmaps of the Orvex gauge module"};
    std::filesystem::path list_path;
    std::filesystem::path out_dir;
    bool check_only = false;
    bool strict = false;
    app.add_option("--list", list_path, "the resource list (resources/resource_list.txt)")
        ->required();
    // Not marked required, because a --check run writes nothing; the test after parsing asks for
    // it otherwise.
    app.add_option("--out", out_dir, "where the bitmaps and the manifest go");
    app.add_flag("--check", check_only, "check list, pictures and declarations; paint nothing");
    app.add_flag("--strict", strict,
                 "a bitmap the gauges name but the list lacks is an error, not a warning");
    // This macro returns from main itself on a parse error or --help.
    CLI11_PARSE(app, argc, argv);
    if (!check_only && out_dir.empty()) {
        std::cerr << "orvex-painter: --out is needed unless --check is given\n";
        return 2;
    }

    try {
        const painter::ResourceList list = painter::read_resource_list(list_path);
        // Each job points into list, so list must stay alive and unchanged until the last use of
        // jobs. Mismatches throw here, with or without --strict.
        const std::vector<painter::PaintJob> jobs = painter::match_pictures(list);
        const std::vector<std::string> problems = painter::declaration_problems(list);
        for (const std::string& problem : problems) {
            std::cerr << "orvex-painter: " << (strict ? "error: " : "warning: ") << problem << "\n";
        }
        // Comes after the loop so that every problem is printed first, and before any output is
        // written. Without --strict the problems do not affect the exit code.
        if (strict && !problems.empty()) return 1;
        if (check_only) return 0;

        std::filesystem::create_directories(out_dir);
        for (const painter::PaintJob& job : jobs) {
            const std::vector<uint8_t> bmp = painter::paint(job, list);
            painter::write_if_changed(out_dir / (std::to_string(job.listed->id) + ".bmp"), bmp);
        }
        // Written last: if painting throws midway, bitmaps already written stay, but the manifest
        // is not touched.
        const std::string manifest = manifest_of(jobs);
        painter::write_if_changed(
            out_dir / "manifest.txt",
            {reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size()});
    } catch (const std::exception& error) {
        std::cerr << "orvex-painter: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
