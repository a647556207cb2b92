// Times a program from its process start to the first frame of a window of its
// that shows the window's content: of the drawings the X server reports
// (through its damage extension) in a top-level window whose title holds a
// given text, the first after which the window holds more than one colour. The
// window's first frame is its mapping, blank, before the program has drawn in
// it; the frame timed is the one the user first sees something in. Needs only
// the X protocol library, so it disturbs nothing it measures.
//
//   start-watch TITLE PROGRAM [ARGUMENT...]
//
// Prints the milliseconds, ends the program, and exits 0; exits 1 when no such
// frame came within a minute or the program ended first. The time of a frame is
// when its report arrived, before its content is read.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

extern char **environ;

namespace {

xcb_extension_t damageExtension = {"DAMAGE", 0};

// The two requests of the damage extension used here, as the protocol lays them out.
struct QueryVersionRequest {
    uint8_t major, minor;
    uint16_t length;
    uint32_t clientMajor, clientMinor;
};
struct CreateRequest {
    uint8_t major, minor;
    uint16_t length;
    uint32_t damage, drawable;
    uint8_t level, pad[3];
};
// The event the server sends for drawing in a watched window.
struct NotifyEvent {
    uint8_t type, level;
    uint16_t sequence;
    uint32_t drawable, damage, timestamp;
    int16_t x, y;
    uint16_t width, height;
    int16_t gx, gy;
    uint16_t gwidth, gheight;
};
constexpr uint8_t kQueryVersion = 0, kCreate = 1, kReportRawRectangles = 0;

template <class Request>
unsigned send(xcb_connection_t *c, uint8_t opcode, Request &request, bool reply) {
    const xcb_protocol_request_t form = {1, &damageExtension, opcode, !reply};
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    return xcb_send_request(c, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &form);
}

std::string title(xcb_connection_t *c, xcb_window_t w, xcb_atom_t utf8Name) {
    std::string text;
    for (xcb_atom_t name : {utf8Name, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (!r) continue;
        text.assign(static_cast<const char *>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        std::free(r);
        if (!text.empty()) break;
    }
    return text;
}

// Whether the window holds more than one colour: drawn in, not the blank of
// its mapping. Read from the server's copy of what the window shows.
bool showsContent(xcb_connection_t *c, xcb_window_t w) {
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return false;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr);
    std::free(g);
    if (!image) return false;
    const uint8_t *pixels = xcb_get_image_data(image);
    const int bytes = xcb_get_image_data_length(image);
    // Pixels of 32 bits, of which the colour takes 24.
    bool drawn = false;
    for (int at = 4; at + 3 <= bytes && !drawn; at += 4) drawn = std::memcmp(pixels + at, pixels, 3) != 0;
    std::free(image);
    return drawn;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

void end(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start-watch TITLE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "start-watch: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &damageExtension);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "start-watch: the X server has no damage extension\n");
        return 2;
    }
    QueryVersionRequest version{0, kQueryVersion, 0, 1, 1};
    std::free(xcb_wait_for_reply(c, send(c, kQueryVersion, version, true), nullptr));
    const xcb_atom_t utf8Name = atom(c, "_NET_WM_NAME");

    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "start-watch: cannot start %s\n", argv[2]);
        return 2;
    }
    std::map<xcb_window_t, bool> matches;  // watched window: its title holds the text
    const int fd = xcb_get_file_descriptor(c);
    double took = -1;
    while (took < 0) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c)) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) == 0) {
                if (waitpid(child, nullptr, WNOHANG) == child) {
                    child = 0;
                    break;
                }
                if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) break;
            }
            continue;
        }
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its making: the program draws in it only once it is
            // mapped, which takes it a round trip to the server at least.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(e);
            if (created->parent == root && !created->override_redirect) {
                CreateRequest watch{0, kCreate, 0, xcb_generate_id(c), created->window, kReportRawRectangles, {}};
                send(c, kCreate, watch, false);
                xcb_flush(c);
                matches[created->window] = false;
            }
        } else if (type == damage->first_event) {
            const auto *drawn = reinterpret_cast<NotifyEvent *>(e);
            const auto now = std::chrono::steady_clock::now();
            const auto watched = matches.find(drawn->drawable);
            if (watched != matches.end() &&
                (watched->second || title(c, drawn->drawable, utf8Name).find(wanted) != std::string::npos)) {
                watched->second = true;
                if (showsContent(c, drawn->drawable))
                    took = std::chrono::duration<double, std::milli>(now - start).count();
            }
        }
        std::free(e);
    }
    if (child) end(child);
    xcb_disconnect(c);
    if (took < 0) {
        std::fprintf(stderr, "start-watch: no frame of a window titled \"%s\"\n", wanted.c_str());
        return 1;
    }
    std::printf("%.3f\n", took);
    return 0;
}
