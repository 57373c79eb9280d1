// A game controller made by the kernel (uinput) read as the host reads a real one: found
// among the input devices, its axes in their travel and its buttons through the default
// map, onto the shipped cockpit as the pilot's hand. Skipped where the kernel offers no
// uinput or the test may not use it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/input/default_map.h"
#include "host/seams/posix/posix_seams.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

struct UinputFree {
    void operator()(libevdev_uinput* device) const { libevdev_uinput_destroy(device); }
};
struct EvdevFree {
    void operator()(libevdev* device) const { libevdev_free(device); }
};

// A joystick with a throttle lever (0 to 255), a hat and two buttons.
class VirtualJoystick {
public:
    // Empty when the kernel will not make one: why() says.
    VirtualJoystick() {
        std::unique_ptr<libevdev, EvdevFree> device(libevdev_new());
        libevdev_set_name(device.get(), "Orvex test joystick");
        libevdev_enable_event_type(device.get(), EV_ABS);
        input_absinfo lever{};
        lever.minimum = 0;
        lever.maximum = 255;
        libevdev_enable_event_code(device.get(), EV_ABS, ABS_THROTTLE, &lever);
        input_absinfo hat{};
        hat.minimum = -1;
        hat.maximum = 1;
        libevdev_enable_event_code(device.get(), EV_ABS, ABS_HAT0Y, &hat);
        libevdev_enable_event_type(device.get(), EV_KEY);
        libevdev_enable_event_code(device.get(), EV_KEY, BTN_TRIGGER, nullptr);
        libevdev_enable_event_code(device.get(), EV_KEY, BTN_THUMB, nullptr);
        const int fd = ::open("/dev/uinput", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            why_ = std::string("/dev/uinput: ") + std::strerror(errno);
            return;
        }
        fd_ = fd;
        libevdev_uinput* made = nullptr;
        const int status = libevdev_uinput_create_from_device(device.get(), fd, &made);
        if (status < 0) {
            why_ = std::string("no uinput device: ") + std::strerror(-status);
            return;
        }
        uinput_.reset(made);
        // The node comes as the kernel's devtmpfs (or udev) makes it.
        for (int i = 0; i < 100 && node().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (node().empty()) why_ = "the uinput device has no node in /dev/input";
    }
    ~VirtualJoystick() {
        uinput_.reset();
        if (fd_ >= 0) ::close(fd_);
    }

    [[nodiscard]] const std::string& why() const { return why_; }
    [[nodiscard]] std::string node() const {
        const char* node = uinput_ ? libevdev_uinput_get_devnode(uinput_.get()) : nullptr;
        return node != nullptr && std::filesystem::exists(node) ? node : "";
    }
    void send(unsigned type, unsigned code, int value) {
        libevdev_uinput_write_event(uinput_.get(), type, code, value);
        libevdev_uinput_write_event(uinput_.get(), EV_SYN, SYN_REPORT, 0);
    }

private:
    int fd_ = -1;
    std::unique_ptr<libevdev_uinput, UinputFree> uinput_;
    std::string why_;
};

// Reads until `count` reports came (or a second went by).
std::vector<input::ControlEvent> read_reports(InputDevices& devices, size_t count) {
    std::vector<input::ControlEvent> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        for (const input::ControlEvent& event : devices.read(std::chrono::milliseconds(50))) {
            got.push_back(event);
        }
    }
    return got;
}

TEST(InputDevices, AVirtualJoystickFliesTheShippedCockpitThroughTheDefaultMap) {
    VirtualJoystick joystick;
    if (!joystick.why().empty()) {
        GTEST_SKIP() << "no virtual game controller to read here (" << joystick.why()
                     << "); the kernel's uinput (modprobe uinput, /dev/uinput writable) is needed";
    }
    // Found among the devices as a game controller, as well as by its path.
    const std::unique_ptr<InputDevices> found = make_evdev_devices({"auto"});
    const std::vector<std::string> notes = found->take_notes();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [&](const std::string& note) {
                                return note.find(joystick.node()) != std::string::npos &&
                                       note.find("Orvex test joystick") != std::string::npos;
                            }))
        << "auto did not take " << joystick.node();
    const std::unique_ptr<InputDevices> devices = make_evdev_devices({joystick.node()});

    joystick.send(EV_ABS, ABS_THROTTLE, 64);
    joystick.send(EV_KEY, BTN_THUMB, 1);
    joystick.send(EV_KEY, BTN_THUMB, 0);
    joystick.send(EV_ABS, ABS_HAT0Y, 1);
    const std::vector<input::ControlEvent> reports = read_reports(*devices, 4);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].control, (input::ControlId{input::ControlSource::device,
                                                    input::ControlKind::axis, ABS_THROTTLE}));
    EXPECT_DOUBLE_EQ(reports[0].value, 64.0 / 255.0);
    EXPECT_EQ(reports[1].control.kind, input::ControlKind::button);
    EXPECT_EQ(reports[1].value, 1.0);
    EXPECT_EQ(reports[2].value, 0.0);
    EXPECT_DOUBLE_EQ(reports[3].value, 1.0);  // the hat at +1, the top of its travel

    // Through the default map onto the cockpit: the lever (its forward end full power),
    // the gear on the thumb button, the hat back trimming nose up.
    input::ReadMap map = input::read_input_map(input::default_map_text(), evdev_code_of);
    ASSERT_TRUE(map.errors.empty());
    input::InputMapper mapper(std::move(map.map));
    TestCockpit test;
    const std::filesystem::path module(ORVEX_MODULE_PATH);
    test.cockpit.load_panel(std::filesystem::path(ORVEX_PANELS_DIR) / "default/panel.cfg",
                            module.parent_path());
    test.cockpit.sim().choose({SimKind::builtin, "builtin"});
    test.cockpit.connect();
    test.cockpit.sim().set_a_var("PLANE ALTITUDE", 10000);
    test.cockpit.update(1);
    const double trim = test.cockpit.sim().module_var(module_var::pitch_trim_rad);
    for (const input::ControlEvent& report : reports) {
        for (const PilotAction& action : mapper.report(report, 0)) {
            apply_pilot_action(test.cockpit, action);
        }
    }
    test.cockpit.update(1);
    EXPECT_NEAR(test.cockpit.sim().module_var(module_var::throttle_lever_fraction),
                1 - 64.0 / 255.0, 1e-3);
    EXPECT_EQ(test.cockpit.sim().module_var(module_var::gear_handle_position), 0);
    EXPECT_GT(test.cockpit.sim().module_var(module_var::pitch_trim_rad), trim);
}

TEST(InputDevices, ANamedDeviceThatIsNotThereIsRefusedWithWhy) {
    try {
        (void)make_evdev_devices({"/dev/input/event-none"});
        FAIL() << "a missing device was taken";
    } catch (const HostError& error) {
        EXPECT_STREQ(
            error.what(),
            "cannot read the input device /dev/input/event-none: No such file or directory");
    }
    try {
        (void)make_evdev_devices({"/dev/null"});
        FAIL() << "/dev/null was taken for an input device";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what())
                      .rfind("cannot read the input device /dev/null: no input device", 0),
                  0u)
            << error.what();
    }
}

}  // namespace
}  // namespace orvex
