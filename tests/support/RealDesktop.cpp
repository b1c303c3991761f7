/*
 * Starts a private X server and window manager for tests that need a real desktop, and keeps its
 * own connection to watch and drive them. start() launches the server, reads its display number
 * from a pipe, and connects. It then launches the window manager with its own settings in a
 * temporary folder, and checks that the manager advertises every property the tests rely on and
 * that the server has the test extension. Tests then read work areas and frames from properties,
 * reserve a panel, and fake pointer, wheel and key input. barrier() and settle() wait until the
 * window manager has handled every earlier request. runTests puts the application on that display
 * and runs one test object there.
 */
#include "support/RealDesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process's environment, which spawn copies into the child's after the entries it is given.
extern char **environ;

namespace {

// Openbox with its defaults: one theme, no margins of its own, no placement by the mouse.
const char kOpenboxConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor></placement>
</openbox_config>
)";

// What the tests rely on the window manager for: frames reported, work areas kept, the request
// they settle by, and activation as a pager asks it.
const char *const kReliedOn[] = {"_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_WM_STRUT_PARTIAL", "_NET_ACTIVE_WINDOW"};

// Owns a reply the library allocated with malloc and frees it when it leaves scope; the bool test
// covers requests that failed and returned null.
template<typename T>
struct Reply
{
    explicit Reply(T *reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    T *p;
};

// Waits until `done` holds, reading the connection's events (which wake it) meanwhile; false
// when the time ran out first.
bool waitOn(xcb_connection_t *c, int timeoutMs, const std::function<bool()> &done)
{
    QDeadlineTimer deadline(timeoutMs);
    // Each drained batch of events loops back to test done again at once, since any event may have
    // changed what it reads; only with nothing pending does it sleep in poll.
    for (;;) {
        if (done())
            return true;
        bool any = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            std::free(event);
            any = true;
        }
        if (any)
            continue;
        // A broken connection ends the wait, since no more events could arrive on it.
        if (deadline.hasExpired() || xcb_connection_has_error(c))
            return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // At most 100 ms per sleep, so the deadline is checked again soon even when no event
        // comes.
        poll(&fd, 1, int(qMin<qint64>(deadline.remainingTime(), 100)));
    }
}

} // namespace

RealDesktop::RealDesktop(QSize screen) : m_screen(screen) {}

RealDesktop::~RealDesktop()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    // The window manager ends before the server it is a client of.
    endProcess(m_windowManager);
    endProcess(m_server);
}

pid_t RealDesktop::spawn(const QList<QByteArray> &args, const QList<QByteArray> &environment, const QString &log, int keepFd)
{
    // All the child needs is made before the fork: after it only calls safe there.
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    // The given entries come first; an inherited entry is kept only if no given entry starts with
    // its key including '=', so a given DISPLAY=:5 replaces the inherited DISPLAY but leaves
    // DISPLAYX alone. An inherited entry without '=' yields an empty key, which every given entry
    // starts with, so it is dropped whenever any are given.
    QList<QByteArray> env = environment;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray key = entry.left(entry.indexOf('=') + 1);
        bool replaced = false;
        for (const QByteArray &mine : environment)
            replaced = replaced || mine.startsWith(key);
        if (!replaced)
            env << entry;
    }
    std::vector<char *> envp;
    for (const QByteArray &e : env)
        envp.push_back(const_cast<char *>(e.constData()));
    envp.push_back(nullptr);
    const QByteArray logPath = QFile::encodeName(log);
    // The parent's id is taken before the fork so the child can tell whether it was already
    // orphaned.
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child ends with the test process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between the fork and prctl, no death signal would ever come, so the child
    // leaves at once instead.
    if (getppid() != parent)
        _exit(1);
    // A log that fails to open leaves the child's output where it already pointed.
    const int out = open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0)
        dup2(in, STDIN_FILENO);
    // Clearing close-on-exec keeps this one descriptor open across execve, while every other
    // descriptor opened with that flag still closes.
    if (keepFd >= 0)
        fcntl(keepFd, F_SETFD, 0);
    execve(argv[0], argv.data(), envp.data());
    // Exit status 127 reports that execve itself failed.
    _exit(127);
}

void RealDesktop::endProcess(pid_t &pid)
{
    // Zero or negative means never started or already ended, so a second call does nothing.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Waits up to five seconds after SIGTERM, polling every 10 ms; after that the process is
    // killed outright and reaped with a blocking wait.
    QDeadlineTimer deadline(5000);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        usleep(10000);
    }
    pid = -1;
}

QString RealDesktop::logTail(const QString &name) const
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most the last 2000 bytes are returned, to go into a failure message.
    return QString::fromLocal8Bit(f.readAll().right(2000));
}

bool RealDesktop::start()
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString windowManager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (server.isEmpty() || windowManager.isEmpty()) {
        m_failure = QStringLiteral("Xvfb or openbox is not installed (scripts/bootstrap installs both)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return false;
    }

    // The server picks a free display number and writes it to the pipe once it accepts clients.
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of the window manager spawned later; spawn clears the flag
    // only on the server's write end, which it passes as keepFd.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        m_failure = QStringLiteral("no pipe");
        return false;
    }
    // Example: a 1024x768 screen gives the argument 1024x768x24, a 24-bit depth.
    const QByteArray size = QByteArray::number(m_screen.width()) + 'x' + QByteArray::number(m_screen.height()) + "x24";
    // -displayfd makes the server choose its display and report it on the pipe; -nolisten tcp
    // keeps it local; -noreset keeps it from resetting when its last client disconnects.
    m_server = spawn({QFile::encodeName(server), "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", size,
                      "-nolisten", "tcp", "-noreset"},
                     {}, m_dir.filePath(QStringLiteral("Xvfb.log")), pipeFds[1]);
    // The parent closes its own copy of the write end, so a server that dies makes read return end
    // of file instead of leaving the loop waiting for the deadline.
    close(pipeFds[1]);
    QByteArray number;
    QDeadlineTimer deadline(20000);
    // The number is complete at its newline; reads may arrive in pieces, so they are appended
    // until then.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[16];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, int(n));
    }
    close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        m_failure = QStringLiteral("Xvfb did not start: ") + logTail(QStringLiteral("Xvfb.log"));
        return false;
    }
    // Example: the server writing 1 and a newline gives the display ":1".
    m_display = ':' + number.trimmed();

    m_connection = xcb_connect(m_display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        m_failure = QStringLiteral("cannot connect to the display ") + QString::fromLatin1(m_display);
        return false;
    }
    // Property changes on the root are selected so that waitOn wakes whenever the window manager
    // updates a root property such as the work area.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const quint32 rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(m_connection);

    QFile config(m_dir.filePath(QStringLiteral("rc.xml")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kOpenboxConfig) < 0) {
        m_failure = QStringLiteral("cannot write the window manager's settings");
        return false;
    }
    config.close();
    const QByteArray home = QFile::encodeName(m_dir.path());
    m_windowManager = spawn({QFile::encodeName(windowManager), "--sm-disable", "--config-file", QFile::encodeName(config.fileName())},
                            {"DISPLAY=" + m_display, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                             "XDG_CACHE_HOME=" + home + "/cache"},
                            m_dir.filePath(QStringLiteral("openbox.log")), -1);
    if (!waitForWindowManager(20000)) {
        m_failure = QStringLiteral("the window manager did not take the screen: ") + logTail(QStringLiteral("openbox.log"));
        return false;
    }
    const QList<quint32> supported = cardinals(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    for (const char *name : kReliedOn) {
        if (!supported.contains(atom(name))) {
            m_failure = QStringLiteral("the window manager does not support ") + QLatin1String(name);
            return false;
        }
    }
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        m_failure = QStringLiteral("the X server has no test extension (XTEST) for the pointer");
        return false;
    }
    // Ends by waiting for the full-screen work area with no panel, so a started desktop is also a
    // settled one.
    return reservePanel(Panel::None, 0);
}

bool RealDesktop::waitForWindowManager(int timeoutMs)
{
    const quint32 check = atom("_NET_SUPPORTING_WM_CHECK");
    const quint32 selection = atom("WM_S0");
    const quint32 supported = atom("_NET_SUPPORTED");
    return waitOn(m_connection, timeoutMs, [&] {
        int status = 0;
        // A window manager that exited is reaped here; marking it -1 ends the wait, and the test
        // after waitOn then turns the result false.
        if (waitpid(m_windowManager, &status, WNOHANG) == m_windowManager) {
            m_windowManager = -1;
            return true; // ended: the checks below fail at once
        }
        const QList<quint32> supporting = cardinals(m_root, check, XCB_ATOM_WINDOW);
        Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
        // Both the supporting-window property and an owner of the WM_S0 selection must be there
        // before the supported list is trusted to be final.
        if (supporting.isEmpty() || !owner || owner->owner == XCB_NONE)
            return false;
        // The window manager lists what it supports after it has taken the selection.
        const QList<quint32> listed = cardinals(m_root, supported, XCB_ATOM_ATOM);
        for (const char *name : kReliedOn) {
            if (!listed.contains(atom(name)))
                return false;
        }
        return true;
    }) && m_windowManager > 0;
}

quint32 RealDesktop::atom(const char *name) const
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

QList<quint32> RealDesktop::cardinals(quint32 window, quint32 property, quint32 type) const
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 64), nullptr));
    QList<quint32> values;
    // A property of another type or format yields an empty list rather than misread data.
    if (!reply || reply->type != type || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.p));
    // The value length is in bytes, so dividing by 4 counts the 32-bit items.
    for (int i = 0; i < xcb_get_property_value_length(reply.p) / 4; ++i)
        values << data[i];
    return values;
}

QRect RealDesktop::workArea() const
{
    const QList<quint32> current = cardinals(m_root, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const int desktop = current.isEmpty() ? 0 : int(current.first());
    const QList<quint32> areas = cardinals(m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    // _NET_WORKAREA holds x, y, width and height per desktop: desktop 0 takes items 0 to 3,
    // desktop 1 items 4 to 7; too few items give an empty rectangle.
    if (areas.size() < 4 * (desktop + 1))
        return {};
    const int i = 4 * desktop;
    return QRect(int(areas[i]), int(areas[i + 1]), int(areas[i + 2]), int(areas[i + 3]));
}

QRect RealDesktop::expectedWorkArea() const
{
    const QRect screen(QPoint(0, 0), m_screen);
    switch (m_panel) {
    case Panel::Bottom:
        // Example: a 1024x768 screen with a 30-pixel bottom panel expects 0,0 1024x738.
        return screen.adjusted(0, 0, 0, -m_panelThickness);
    case Panel::Top:
        return screen.adjusted(0, m_panelThickness, 0, 0);
    case Panel::None:
        break;
    }
    return screen;
}

bool RealDesktop::reservePanel(Panel panel, int thickness)
{
    // An earlier panel is destroyed first, so at most one is reserved at a time and Panel::None
    // just removes it.
    if (m_panelWindow) {
        xcb_destroy_window(m_connection, m_panelWindow);
        m_panelWindow = 0;
    }
    m_panel = panel;
    m_panelThickness = panel == Panel::None ? 0 : thickness;
    if (panel != Panel::None) {
        const int width = m_screen.width();
        const int y = panel == Panel::Bottom ? m_screen.height() - thickness : 0;
        m_panelWindow = xcb_generate_id(m_connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const quint32 background = screen->black_pixel;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_panelWindow, m_root, 0, int16_t(y), uint16_t(width),
                          uint16_t(thickness), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          &background);
        // Typed as a dock, so the window manager treats the window as a panel whose strut it
        // subtracts from the work area.
        const quint32 dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_panelWindow, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                            32, 1, &dock);
        // left, right, top, bottom; then the start and end of each along its edge.
        quint32 strut[12] = {};
        if (panel == Panel::Bottom) {
            strut[3] = quint32(thickness);
            // Example: a bottom panel on a 1024-wide screen reserves `thickness` at the bottom
            // edge from x 0 to 1023; the start item stays 0.
            strut[11] = quint32(width - 1);
        } else {
            strut[2] = quint32(thickness);
            strut[9] = quint32(width - 1);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_panelWindow, atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        // The first four items serve again as the older _NET_WM_STRUT.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_panelWindow, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                            32, 4, strut);
        xcb_map_window(m_connection, m_panelWindow);
    }
    xcb_flush(m_connection);
    const QRect expected = expectedWorkArea();
    // Succeeds once the window manager's work area equals the one computed from screen and panel;
    // otherwise the area it kept goes into the failure text.
    if (!waitOn(m_connection, 10000, [&] { return workArea() == expected; })) {
        const QRect now = workArea();
        m_failure = QStringLiteral("the work area stayed %1,%2 %3 x %4").arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height());
        return false;
    }
    return true;
}

RealDesktop::Frame RealDesktop::frameOf(quint32 client) const
{
    Frame frame;
    xcb_connection_t *c = m_connection;
    Reply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, m_root, 0, 0), nullptr));
    // A failed query leaves the default Frame.
    if (!inner || !at)
        return frame;
    // Translation gives the client's top-left in root coordinates, and its geometry gives the
    // size.
    frame.client = QRect(at->dst_x, at->dst_y, inner->width, inner->height);

    // The window manager's frame: the client's ancestor just below the root.
    quint32 top = client;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        // Climbs parents until the next one is the root; an unframed window stops at itself.
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE)
            break;
        top = tree->parent;
    }
    Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, top), nullptr));
    if (!outer || !attributes)
        return frame;
    const int border = outer->border_width;
    // Example: a frame at 100,50 sized 400x300 with a border of 1 gives outer 100,50 402x302.
    frame.outer = QRect(outer->x, outer->y, outer->width + 2 * border, outer->height + 2 * border);

    const quint32 wmState = atom("WM_STATE");
    const QList<quint32> state = cardinals(client, wmState, wmState);
    const QList<quint32> extents = cardinals(client, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() == 4)
        frame.extents = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    // Managed needs a frame above the client, that frame viewable, and WM_STATE set to normal.
    frame.managed = top != client && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !state.isEmpty()
                    && state.first() == 1 /* NormalState */;
    return frame;
}

bool RealDesktop::barrier(int timeoutMs)
{
    // The window manager answers _NET_REQUEST_FRAME_EXTENTS by setting the extents on the
    // window named; it handles the X server's events in order, so by then it has handled
    // every request made before this one.
    const quint32 extents = atom("_NET_FRAME_EXTENTS");
    // The probe window is made once, 1x1 at -10,-10, is not mapped here, and is reused by later
    // barriers.
    if (!m_probeWindow) {
        m_probeWindow = xcb_generate_id(m_connection);
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probeWindow, m_root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    // Deleting the old extents first means only the answer to this request can end the wait.
    xcb_delete_property(m_connection, m_probeWindow, extents);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_probeWindow;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, the way client messages reach the window
    // manager.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(m_connection);
    return waitOn(m_connection, timeoutMs, [&] { return cardinals(m_probeWindow, extents, XCB_ATOM_CARDINAL).size() == 4; });
}

bool RealDesktop::settle(int timeoutMs)
{
    QCoreApplication::processEvents();
    // Every request the application has made reaches the X server before the barrier's.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t *c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    const bool answered = barrier(timeoutMs);
    // The window manager's answers to the application were sent before the barrier's; one
    // more round trip on the application's connection takes them in.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t *c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    QCoreApplication::processEvents();
    return answered;
}

void RealDesktop::movePointer(QPoint onScreen)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0 /* absolute */, XCB_CURRENT_TIME, m_root, int16_t(onScreen.x()),
                        int16_t(onScreen.y()), 0);
    // The round trip returns only after the server has processed the fake motion.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void RealDesktop::pressButton(int button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void RealDesktop::releaseButton(int button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void RealDesktop::turnWheel(int notches)
{
    // Buttons 4 and 5 are the X wheel's up and down; each notch is one press and release, and zero
    // notches send nothing.
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < qAbs(notches); ++i) {
        pressButton(button);
        releaseButton(button);
    }
}

int RealDesktop::keycodeFor(quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.p);
    const int perCode = mapping->keysyms_per_keycode;
    int spare = 0;
    for (int i = 0; i < count; ++i) {
        // Only the first symbol of each keycode is compared.
        if (syms[i * perCode] == keysym)
            return first + i;
        bool empty = true;
        for (int k = 0; k < perCode; ++k)
            empty = empty && syms[i * perCode + k] == 0;
        // A key of the upper range, which no keyboard model names.
        if (empty && first + i > 200)
            spare = first + i;
    }
    if (!spare)
        return 0;
    // As a keyboard with that key (a Sun keyboard's Paste) would have it.
    QList<xcb_keysym_t> one(perCode, 0);
    one[0] = keysym;
    // The spare keycode is remapped to the symbol; the round trip after it makes sure the server
    // has done so before any key is faked.
    xcb_change_keyboard_mapping(m_connection, 1, xcb_keycode_t(spare), uint8_t(perCode), one.constData());
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return spare;
}

bool RealDesktop::tapKey(quint32 keysym, const QList<quint32> &held)
{
    QList<uint8_t> codes;
    // Every symbol is mapped before any input is sent, so one that cannot be mapped aborts with
    // nothing pressed.
    for (quint32 sym : held + QList<quint32>{keysym}) {
        const int code = keycodeFor(sym);
        if (!code)
            return false;
        codes << uint8_t(code);
    }
    for (uint8_t code : codes)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Held keys go down first in order and the key last; releases run in reverse, so the held keys
    // wrap the tap.
    for (qsizetype i = codes.size() - 1; i >= 0; --i)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, codes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return true;
}

quint32 RealDesktop::showOtherWindow()
{
    // Only one other window exists at a time; an earlier one is destroyed first.
    closeOtherWindow();
    m_otherWindow = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const quint32 background = screen->white_pixel;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_otherWindow, m_root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    const QByteArray title("another program");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_otherWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.constData());
    xcb_map_window(m_connection, m_otherWindow);
    xcb_flush(m_connection);
    const quint32 other = m_otherWindow;
    const quint32 state = atom("WM_STATE");
    // WM_STATE on the window shows the window manager has taken it; activation is asked after that
    // or after 10 s, whichever comes first.
    waitOn(m_connection, 10000, [&] { return !cardinals(other, state, state).isEmpty(); });
    // As a pager asks it (source 2), which the window manager does not weigh against the
    // window that has the focus.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_otherWindow;
    request.type = atom("_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 2;
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(m_connection);
    return m_otherWindow;
}

void RealDesktop::closeOtherWindow()
{
    if (!m_otherWindow)
        return;
    xcb_destroy_window(m_connection, m_otherWindow);
    xcb_flush(m_connection);
    m_otherWindow = 0;
}

quint32 RealDesktop::activeWindow() const
{
    const QList<quint32> active = cardinals(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.isEmpty() ? 0 : active.first();
}

bool RealDesktop::activate(QWidget &window, int timeoutMs)
{
    window.activateWindow();
    const quint32 id = quint32(window.winId());
    // All three must agree: the server's input focus, the window manager's _NET_ACTIVE_WINDOW, and
    // Qt's own active window.
    const auto focused = [&] {
        Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return focus && focus->focus == id && activeWindow() == id && window.isActiveWindow();
    };
    QDeadlineTimer deadline(timeoutMs);
    // Settled and still focused: nothing the window manager was asked before moves it on.
    while (QTest::qWaitFor(focused, int(qMax<qint64>(deadline.remainingTime(), 0)))) {
        if (!settle(int(qMax<qint64>(deadline.remainingTime(), 0))))
            return false;
        if (focused())
            return true;
    }
    return false;
}

int RealDesktop::runTests(int argc, char *argv[], const std::function<std::unique_ptr<QObject>(RealDesktop &)> &make)
{
    const QByteArray asked = qgetenv("QZ_TEST_SCREEN");
    // QZ_TEST_SCREEN given as width x height overrides the 1024x768 default; a missing or
    // malformed part gives a size of 0.
    const QList<QByteArray> size = (asked.isEmpty() ? QByteArray("1024x768") : asked).split('x');
    RealDesktop desktop(QSize(size.value(0).toInt(), size.value(1).toInt()));
    if (!desktop.start()) {
        std::fprintf(stderr, "No desktop to test on: %s\n", qPrintable(desktop.failure()));
        return 1;
    }
    // The application runs on that desktop, whatever the caller's platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", desktop.display());
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps sizes the same whatever resolution the server reports.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The test object is made only after QApplication exists, and is destroyed before it.
    const std::unique_ptr<QObject> test = make(desktop);
    return QTest::qExec(test.get(), argc, argv);
}
