// Times how long a program keeps a person's click waiting: presses the
// pointer's first button at a point of the screen (through the X server's test
// extension, as a mouse would) and waits for the menu it opens to be mapped: a
// top-level window the window manager does not frame (a menu, unlike a dialog,
// is such a window). The wait is from the press being sent to the server's
// report of the map.
//
//   input-wait [--first X Y DELAY_MS] [--every MS STOP_FILE] X Y
//
// With --first it clicks (X, Y) of the first pair, waits DELAY_MS and then
// presses at the second point: the first click starts what the press is timed
// against. Prints the milliseconds, releases the button and closes the menu
// with Escape, returning once it is gone; exits 0. Exits 1 when no menu was
// mapped, or it was not closed, within a minute. With --every it presses again
// MS milliseconds after each menu is closed, one line a press, until STOP_FILE
// exists: a person clicking through the whole of a job.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_extension_t testExtension = {"XTEST", 0};

// The test extension's FakeInput request, as the protocol lays it out.
struct FakeInputRequest {
    uint8_t major = 0, minor = 0;
    uint16_t length = 0;
    uint8_t type = 0, detail = 0;
    uint16_t pad0 = 0;
    uint32_t time = 0;
    uint32_t root = 0;
    uint32_t pad1 = 0, pad2 = 0;
    int16_t x = 0, y = 0;
    uint32_t pad3 = 0;
    uint16_t pad4 = 0;
    uint8_t pad5 = 0;
    uint8_t device = 0;
};
static_assert(sizeof(FakeInputRequest) == 36);
constexpr uint8_t kFakeInput = 2;

void fake(xcb_connection_t *c, xcb_window_t root, uint8_t type, uint8_t detail, int x = 0, int y = 0) {
    FakeInputRequest r;
    r.type = type;
    r.detail = detail;
    r.root = root;
    r.x = int16_t(x);
    r.y = int16_t(y);
    const xcb_protocol_request_t form = {1, &testExtension, kFakeInput, 1};
    iovec parts[4];
    parts[2].iov_base = &r;
    parts[2].iov_len = sizeof r;
    xcb_send_request(c, 0, parts + 2, &form);
    xcb_flush(c);
}

void press(xcb_connection_t *c, xcb_window_t root, int x, int y) {
    fake(c, root, XCB_MOTION_NOTIFY, 0, x, y);
    fake(c, root, XCB_BUTTON_PRESS, 1);
}

void release(xcb_connection_t *c, xcb_window_t root) {
    fake(c, root, XCB_BUTTON_RELEASE, 1);
}

// The key that types the keysym in the server's keyboard map; 0 when none does.
xcb_keycode_t keyOf(xcb_connection_t *c, xcb_keysym_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map) return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int i = 0; i < count * map->keysyms_per_keycode && !found; ++i)
        if (syms[i] == keysym) found = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    std::free(map);
    return found;
}

// Waits up to a minute for the next event of `type` (on `window` when given),
// copied into `got` with the time it arrived in `at`; false when none came.
template <class Event>
bool waitFor(xcb_connection_t *c, uint8_t type, xcb_window_t window, Event &got,
             std::chrono::steady_clock::time_point &at) {
    const int fd = xcb_get_file_descriptor(c);
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c)) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) == 0 && std::chrono::steady_clock::now() - since > std::chrono::minutes(1))
                return false;
            continue;
        }
        const bool match = (e->response_type & 0x7f) == type;
        if (match) {
            at = std::chrono::steady_clock::now();
            std::memcpy(&got, e, sizeof got);
        }
        std::free(e);
        if (match && (!window || got.window == window)) return true;
    }
}

}  // namespace

// Presses at (x, y), waits for the menu it opens and closes it with the key;
// the milliseconds from the press to the menu's map, or a negative number when
// no menu was mapped or it was not closed within a minute.
double timedPress(xcb_connection_t *c, xcb_window_t root, int x, int y, xcb_keycode_t escape) {
    press(c, root, x, y);
    const auto pressed = std::chrono::steady_clock::now();

    xcb_map_notify_event_t mapped{};
    auto at = pressed;
    bool menu = false;
    while (!menu && waitFor(c, XCB_MAP_NOTIFY, 0, mapped, at)) menu = mapped.override_redirect;
    release(c, root);
    if (!menu) {
        std::fprintf(stderr, "input-wait: no menu was mapped\n");
        return -1;
    }
    const double took = std::chrono::duration<double, std::milli>(at - pressed).count();
    fake(c, root, XCB_KEY_PRESS, escape);
    fake(c, root, XCB_KEY_RELEASE, escape);
    xcb_unmap_notify_event_t unmapped{};
    if (!waitFor(c, XCB_UNMAP_NOTIFY, mapped.window, unmapped, at)) {
        std::fprintf(stderr, "input-wait: the menu was not closed\n");
        return -1;
    }
    return took;
}

bool exists(const char *path) {
    struct stat st{};
    return ::stat(path, &st) == 0;
}

int main(int argc, char **argv) {
    int first[3] = {0, 0, 0};
    bool clickFirst = false;
    int every = -1;
    const char *stop = nullptr;
    int arg = 1;
    if (arg + 3 < argc && std::strcmp(argv[arg], "--first") == 0) {
        for (int i = 0; i < 3; ++i) first[i] = std::atoi(argv[arg + 1 + i]);
        clickFirst = true;
        arg += 4;
    }
    if (arg + 2 < argc && std::strcmp(argv[arg], "--every") == 0) {
        every = std::atoi(argv[arg + 1]);
        stop = argv[arg + 2];
        arg += 3;
    }
    if (argc != arg + 2) {
        std::fprintf(stderr, "usage: input-wait [--first X Y DELAY_MS] [--every MS STOP_FILE] X Y\n");
        return 2;
    }
    const int x = std::atoi(argv[arg]), y = std::atoi(argv[arg + 1]);

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "input-wait: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(c, &testExtension);
    if (!test || !test->present) {
        std::fprintf(stderr, "input-wait: the X server has no test extension\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // The server has taken the mask before anything is pressed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    if (clickFirst) {
        press(c, root, first[0], first[1]);
        release(c, root);
        std::this_thread::sleep_for(std::chrono::milliseconds(first[2]));
    }
    const xcb_keycode_t escape = keyOf(c, 0xff1b);
    if (!escape) {
        std::fprintf(stderr, "input-wait: no key types Escape\n");
        return 2;
    }
    do {
        const double took = timedPress(c, root, x, y, escape);
        if (took < 0) return 1;
        std::printf("%.3f\n", took);
        std::fflush(stdout);
        if (every < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(every));
    } while (!exists(stop));
    xcb_disconnect(c);
    return 0;
}
