// Matching pictures to the list, checking the declarations, painting.
#include "resources/painter/painting.h"

#include <algorithm>
#include <map>
#include <set>

#include "resources/painter/declarations.h"
#include "resources/painter/painter_error.h"

namespace orvex::painter {

std::vector<PaintJob> match_pictures(const ResourceList& list) {
    // Holds addresses of pictures, which also end up in the jobs, so the elements all_pictures()
    // yields must outlive both.
    std::map<uint32_t, const Picture*> by_id;
    for (const Picture& picture : all_pictures()) {
        const ListedResource* listed = list.bitmap(picture.id);
        if (listed == nullptr) {
            throw PainterError("a picture paints bitmap " + std::to_string(picture.id) +
                               ", which " + list.path.string() + " does not list");
        }
        // emplace leaves an existing key alone and reports false, which is how a second picture
        // for the same id is found.
        if (!by_id.emplace(listed->id, &picture).second) {
            throw PainterError("two pictures paint bitmap " + std::to_string(picture.id));
        }
        // An entry with no role set also compares unequal and is rejected here.
        if (listed->bitmap_role != picture.role) {
            throw PainterError(list.where(*listed) + ": bitmap " + std::to_string(listed->id) +
                               " is listed as " + listed->role + " but painted as " +
                               std::string(role_name(picture.role)));
        }
    }
    std::vector<PaintJob> jobs;
    // Walking the list rather than the map keeps the jobs, and so the manifest, in list order, and
    // catches listed bitmaps that have no picture.
    for (const ListedResource& entry : list.entries) {
        if (entry.type != "BITMAP") continue;
        const auto found = by_id.find(entry.id);
        if (found == by_id.end()) {
            throw PainterError(list.where(entry) + ": no picture paints bitmap " +
                               std::to_string(entry.id));
        }
        jobs.push_back({&entry, found->second});
    }
    return jobs;
}

std::vector<std::string> declaration_problems(const ResourceList& list) {
    // One line per gauge, each id once: a gauge listed twice in the catalogue, or naming
    // one bitmap from several elements, is still one problem.
    std::vector<std::string> gauges;
    // The set drops repeated ids and sorts them; the separate gauges vector keeps the order in
    // which gauges were first met, which this map would lose.
    std::map<std::string, std::set<int32_t>> unlisted;
    std::set<std::string> role_problems;
    std::vector<std::string> problems;
    for (const NamedBitmap& named : bitmaps_named_by(module_linkage())) {
        const ListedResource* listed = list.bitmap(named.id);
        if (listed == nullptr) {
            // Must run before the insertion below: operator[] creates the gauge's entry, after
            // which the gauge would never be added to gauges and its ids never reported.
            if (!unlisted.contains(named.gauge)) gauges.push_back(named.gauge);
            unlisted[named.gauge].insert(named.id);
            continue;
        }
        // Any one of the accepted roles will do. The dereference needs a role to be set; main
        // calls match_pictures first, which throws if a painted bitmap has none.
        if (std::find(named.roles.begin(), named.roles.end(), *listed->bitmap_role) ==
            named.roles.end()) {
            const std::string problem = list.where(*listed) + ": bitmap " +
                                        std::to_string(named.id) + " is a " + listed->role +
                                        ", but gauge " + named.gauge + " level " +
                                        std::to_string(named.level) + " uses it as " +
                                        std::string(role_name(named.roles.front()));
            // The whole message is the key, so a repeat is dropped only when gauge, level, bitmap
            // and roles all agree.
            if (role_problems.insert(problem).second) problems.push_back(problem);
        }
    }
    // These lines follow the role problems. Each id brings its own leading space, so ids 2010 and
    // 2020 end the line as ": 2010 2020".
    for (const std::string& gauge : gauges) {
        std::string ids;
        for (const int32_t id : unlisted[gauge]) ids += " " + std::to_string(id);
        problems.push_back("gauge " + gauge + " names bitmaps " + list.path.filename().string() +
                           " does not list:" + ids);
    }
    return problems;
}

std::vector<uint8_t> paint(const PaintJob& job, const ResourceList& list) {
    Canvas canvas(job.listed->width_px, job.listed->height_px);
    job.picture->paint({canvas, list, job.picture->id});
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // picture has run covers all its calls on this context. It precedes encoding so that a failed
    // drawing throws instead of yielding a half-painted bitmap.
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
        throw PainterError("painting bitmap " + std::to_string(job.picture->id) + ": " +
                           cairo_status_to_string(cairo_status(canvas.cr())));
    }
    return encode_bmp24(canvas.to_rgb());
}

}  // namespace orvex::painter
