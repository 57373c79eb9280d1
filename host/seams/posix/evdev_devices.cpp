// Linux input devices through libevdev: axes and buttons of game controllers, read
// without blocking from their /dev/input/event* nodes.
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/posix_seams.h"

namespace orvex {

namespace {

using clock = std::chrono::steady_clock;
// Sets the time between two looks for devices and so also the longest sleep in read, whose poll
// wait is cut off at the next look. The note in the constructor spells out the 2 s itself, so the
// two change together.
constexpr auto look_again_every = std::chrono::seconds(2);
constexpr std::string_view input_folder = "/dev/input";
// Buttons that only game controllers have: joysticks' and gamepads' (BTN_JOYSTICK up to
// BTN_THUMBR) and the many-button boxes' (BTN_TRIGGER_HAPPY...).
constexpr unsigned first_joystick_button = BTN_JOYSTICK;
constexpr unsigned last_joystick_button = BTN_THUMBR;
constexpr unsigned first_extra_button = BTN_TRIGGER_HAPPY1;
constexpr unsigned last_extra_button = BTN_TRIGGER_HAPPY40;
// Key values: 0 up, 1 down, 2 the keyboard's repeat.
constexpr int key_repeat_value = 2;

std::string system_message(int error) { return std::system_category().message(error); }

// libevdev_free leaves the file descriptor open, which is why Device closes it separately.
struct EvdevFree {
    void operator()(libevdev* device) const { libevdev_free(device); }
};

// One open node. It owns both the descriptor and the libevdev handle that reads through it, and
// cannot be copied because a second copy would close the same descriptor again.
class Device {
public:
    Device(std::string path, int fd, libevdev* device)
        : path_(std::move(path)), fd_(fd), device_(device) {}
    ~Device() {
        // The handle goes first, while its descriptor is still open; left to the member's own
        // destructor it would be freed only after the close below.
        device_.reset();
        if (fd_ >= 0) ::close(fd_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens a node; nullopt (with why) when it cannot be read as an input device.
    static std::unique_ptr<Device> open(const std::string& path, std::string& why) {
        // O_NONBLOCK is what lets read() drain the queue: with nothing waiting libevdev answers
        // -EAGAIN, where a blocking descriptor would hang the loop there.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            why = system_message(errno);
            if (errno == EACCES) why += ": the user needs to be in the group that owns it (input)";
            return nullptr;
        }
        libevdev* device = nullptr;
        // libevdev returns a negative errno, hence the sign change for the message. No Device owns
        // the descriptor yet, so this failure path closes it by hand.
        const int made = libevdev_new_from_fd(fd, &device);
        if (made < 0) {
            why = "no input device (" + system_message(-made) + ")";
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<Device>(path, fd, device);
    }

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::string name() const {
        const char* name = libevdev_get_name(device_.get());
        return name != nullptr ? name : "";
    }
    // One code from either range is enough. Only the "auto" search asks this; a device named by
    // path is used whatever buttons it has.
    [[nodiscard]] bool is_game_controller() const {
        for (unsigned code = first_joystick_button; code <= last_joystick_button; ++code) {
            if (libevdev_has_event_code(device_.get(), EV_KEY, code)) return true;
        }
        for (unsigned code = first_extra_button; code <= last_extra_button; ++code) {
            if (libevdev_has_event_code(device_.get(), EV_KEY, code)) return true;
        }
        return false;
    }

    // Everything waiting; false when the device is gone.
    bool read(std::vector<input::ControlEvent>& out) {
        unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
        for (;;) {
            input_event event{};
            const int status = libevdev_next_event(device_.get(), flags, &event);
            if (status == LIBEVDEV_READ_STATUS_SYNC) {
                // The kernel dropped events: libevdev hands the differences to catch up.
                flags = LIBEVDEV_READ_FLAG_SYNC;
                // The first event with this status is the SYN_DROPPED marker, which take()
                // ignores; the ones after it carry the changed state and are taken like live
                // events.
                take(event, out);
                continue;
            }
            if (status == -EAGAIN) {
                // In sync mode -EAGAIN means only that the differences are used up, so reading
                // goes back to the normal queue. In normal mode it means that nothing is left.
                if (flags == LIBEVDEV_READ_FLAG_SYNC) {
                    flags = LIBEVDEV_READ_FLAG_NORMAL;
                    continue;
                }
                return true;
            }
            // An interrupted call leaves the device in use for the next round; any other error,
            // such as ENODEV after unplugging, makes the caller drop it.
            if (status < 0) return status == -EINTR;
            take(event, out);
        }
    }

private:
    // Turns a kernel event into a control value: buttons become 0 or 1, axes their place in the
    // device's stated range. Other types, such as EV_SYN and EV_REL, add nothing.
    void take(const input_event& event, std::vector<input::ControlEvent>& out) const {
        if (event.type == EV_KEY && event.value != key_repeat_value) {
            out.push_back({{input::ControlSource::device, input::ControlKind::button, event.code},
                           event.value != 0 ? 1.0 : 0.0});
        } else if (event.type == EV_ABS) {
            const input_absinfo* range = libevdev_get_abs_info(device_.get(), event.code);
            // An empty or reversed range would make the division below meaningless, or a division
            // by zero.
            if (range == nullptr || range->maximum <= range->minimum) return;
            // With a range of 0 to 255, a value of 64 gives 64 / 255, about 0.25. The casts come
            // before the subtractions, so a range spanning most of an int cannot overflow.
            const double place = (static_cast<double>(event.value) - range->minimum) /
                                 (static_cast<double>(range->maximum) - range->minimum);
            out.push_back({{input::ControlSource::device, input::ControlKind::axis, event.code},
                           std::clamp(place, 0.0, 1.0)});
        }
    }

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<libevdev, EvdevFree> device_;
};

class EvdevDevices final : public InputDevices {
public:
    explicit EvdevDevices(std::vector<std::string> paths) {
        for (std::string& path : paths) {
            if (path == "auto") {
                look_everywhere_ = true;
            } else {
                named_.push_back(std::move(path));
            }
        }
        // A device named on the command line must be there at the start.
        for (const std::string& path : named_) {
            std::string why;
            auto device = Device::open(path, why);
            if (!device) throw HostError("cannot read the input device " + path + ": " + why);
            add(std::move(device));
        }
        look();
        if (look_everywhere_ && devices_.empty()) {
            notes_.push_back("no game controller in " + std::string(input_folder) +
                             " yet: looking again every 2 s");
        }
    }

    std::vector<input::ControlEvent> read(std::chrono::milliseconds timeout) override {
        if (clock::now() >= next_look_) look();
        std::vector<input::ControlEvent> out;
        std::vector<pollfd> waiting;
        // waiting[i] belongs to devices_[i]. The loop below relies on that, so a lost device is
        // only reset to null in its slot and the nulls are erased after the loop.
        for (const auto& device : devices_) waiting.push_back({device->fd(), POLLIN, 0});
        // With a timeout of 5000 ms and the next look due in 1200 ms, this waits 1200 ms, so read
        // can return empty before the caller's timeout. A look already due counts as zero, since a
        // negative poll timeout would wait forever.
        const auto wait =
            std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::max(next_look_ - clock::now(), clock::duration{})));
        // With no devices open this is a plain sleep.
        if (::poll(waiting.data(), waiting.size(), static_cast<int>(wait.count())) <= 0) return out;
        for (size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i].revents == 0) continue;
            Device& device = *devices_[i];
            const bool gone = (waiting[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            if (gone || !device.read(out)) {
                notes_.push_back("lost the input device " + device.path());
                lost_ = true;
                devices_[i].reset();
            }
        }
        std::erase(devices_, nullptr);
        return out;
    }

    std::vector<std::string> take_notes() override { return std::exchange(notes_, {}); }
    bool take_lost() override { return std::exchange(lost_, false); }

private:
    bool open_now(const std::string& path) const {
        return std::any_of(devices_.begin(), devices_.end(),
                           [&](const auto& device) { return device->path() == path; });
    }

    // The note is written first because the move leaves device null.
    void add(std::unique_ptr<Device> device) {
        notes_.push_back("reading the input device " + device->path() + " (" + device->name() +
                         ")");
        devices_.push_back(std::move(device));
    }

    // Opens the named devices that came back and, with "auto", every game controller.
    void look() {
        // Set before the search, so that the interval holds whatever the search finds.
        next_look_ = clock::now() + look_again_every;
        for (const std::string& path : named_) {
            std::string why;
            if (open_now(path)) continue;
            // A named device that is still away is passed over silently; its loss was noted when
            // it went.
            if (auto device = Device::open(path, why)) add(std::move(device));
        }
        if (!look_everywhere_) return;
        std::error_code error;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(input_folder, error)) {
            const std::string path = entry.path().string();
            if (!entry.path().filename().string().starts_with("event") || open_now(path)) continue;
            std::string why;
            auto device = Device::open(path, why);
            if (!device) {
                // The key includes the reason, so a node that keeps failing the same way is noted
                // once, not at every look, while a new reason is noted again.
                if (said_.insert(path + why).second) {
                    notes_.push_back("cannot read the input device " + path + ": " + why);
                }
                continue;
            }
            // A device that is no controller is closed here as the pointer goes out of scope, and
            // is opened and tested again at the next look.
            if (device->is_game_controller()) add(std::move(device));
        }
    }

    std::vector<std::string> named_;
    bool look_everywhere_ = false;
    std::vector<std::unique_ptr<Device>> devices_;
    clock::time_point next_look_;
    std::vector<std::string> notes_;
    std::set<std::string> said_;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<InputDevices> make_evdev_devices(std::vector<std::string> paths) {
    return std::make_unique<EvdevDevices>(std::move(paths));
}

std::optional<uint16_t> evdev_code_of(input::ControlKind kind, std::string_view name) {
    // The length is passed because a string_view need not end in a null.
    const int code = libevdev_event_code_from_name_n(
        kind == input::ControlKind::button ? EV_KEY : EV_ABS, name.data(), name.size());
    // Zero is a valid code (ABS_X is 0), so only negative results mean an unknown name.
    if (code < 0) return std::nullopt;
    return static_cast<uint16_t>(code);
}

}  // namespace orvex
