// A gauge module whose records keep the layout the module's header once gave them: the
// compiler's alignment, a 44-byte gauge header (its width at 12, its mouse list at 20) and
// elements only as long as the fields a declaration fills. Declared here on their own, not
// through the module's header: the walk of the simulator's layout must refuse this file.
#include <cstdint>

namespace {

struct ShortHeader {
    uint32_t version;
    const char* name;
    void* elements;
    int32_t width_mm;
    int32_t height_mm;
    void* mouse;
    void* callback;
    uint32_t user_data;
    char* parameters;
    void* host_context;
    uint32_t host_flags;
};

struct ShortElement {
    int32_t kind;
    int32_t bitmap;
    int32_t position[2];
    int32_t previous_position[2];
    int32_t second_point[2];
    void* gauge;
    void* previous_element;
    void* children;
    void* failures;
    uint32_t image_flags;
    uint32_t special;
    uint32_t reserved;
};

struct ShortMouse {
    int32_t kind;
    int32_t box[4];
    int32_t cursor;
    uint32_t help_id;
    uint32_t flags;
    uint32_t event_id;
    void* function;
    void* arguments;
};

extern ShortHeader short_gauge;
ShortElement short_face = {0,       100,     {0, 0},  {0, 0}, {0, 0}, &short_gauge,
                           nullptr, nullptr, nullptr, 3,      0,      0};
void* short_list[] = {&short_face, nullptr};
ShortMouse short_mouse[] = {{1, {0, 0, 0, 0}, -1, 0, 0, 0, nullptr, nullptr},
                            {3, {0, 0, 0, 0}, -1, 0, 0, 0, nullptr, nullptr},
                            {0, {0, 0, 0, 0}, -1, 0, 0, 0, nullptr, nullptr}};
ShortHeader short_gauge = {800,     "Short", short_list, 50,      0, short_mouse,
                           nullptr, 0,       nullptr,    nullptr, 0};

void __stdcall short_init() {}

struct ShortLinkage {
    uint32_t module_id;
    void(__stdcall* init)();
    void(__stdcall* deinit)();
    uint32_t flags;
    uint32_t priority;
    uint32_t version;
    void* gauges[2];
};

struct ShortImports {
    uint32_t panels_id;
    void* panels;
    uint32_t end_id;
    void* end;
};

}  // namespace

extern "C" {
ShortLinkage Linkage = {0x13, short_init, short_init, 0, 0, 0x900, {&short_gauge, nullptr}};
ShortImports ImportTable = {0x0F, nullptr, 0, nullptr};
}
