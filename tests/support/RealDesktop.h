#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/types.h>

class QObject;
class QWidget;

struct xcb_connection_t;

// An X server without a screen (Xvfb) with a window manager on it (openbox, which draws
// title bars and borders, reports them as _NET_FRAME_EXTENTS and leaves a panel's strut out
// of the work area), for the tests that must see the windows where a desktop puts them. It is
// started before the application connects (`start`) and ended with this object; both
// processes also end if the test process dies, however it dies.
class RealDesktop
{
public:
    enum class Panel { None, Bottom, Top };

    // Where the window manager put one client window, read from the X server.
    struct Frame
    {
        bool managed = false; // reparented into a frame of the window manager, and shown
        QRect outer;          // the frame window's own geometry on the root, border included
        QRect client;         // the client window on the root
        QMargins extents;     // _NET_FRAME_EXTENTS: left, top, right, bottom
    };

    explicit RealDesktop(QSize screen);
    ~RealDesktop();

    // The whole of a test program that runs on a desktop of its own, at the size QZ_TEST_SCREEN
    // names (1024x768 unless it names another): the desktop started, the application made on
    // it at 96 dpi, and the test object `make` makes for it run as QTest runs one.
    static int runTests(int argc, char *argv[], const std::function<std::unique_ptr<QObject>(RealDesktop &)> &make);
    RealDesktop(const RealDesktop &) = delete;
    RealDesktop &operator=(const RealDesktop &) = delete;

    // Starts the server on a free display number and the window manager on it; true once the
    // window manager has taken the screen (a bounded wait); otherwise `failure()` says why.
    bool start();
    QString failure() const { return m_failure; }
    // ":<n>", for DISPLAY.
    QByteArray display() const { return m_display; }
    QSize screenSize() const { return m_screen; }

    // Reserves a strip of the screen along an edge as a panel does (a dock window with
    // _NET_WM_STRUT_PARTIAL), in place of the one reserved before; true once the window
    // manager's work area leaves it out.
    bool reservePanel(Panel panel, int thickness);
    // The work area the window manager reports for the current desktop (_NET_WORKAREA).
    QRect workArea() const;
    // What the work area must be with the panel reserved now.
    QRect expectedWorkArea() const;

    Frame frameOf(quint32 client) const;

    // Returns once the X server has run every request the application has made so far and
    // the window manager has handled what they asked of it, and the application has taken
    // the window manager's answers in (the order of the X server, no sleep); false when the
    // window manager did not answer within the time.
    bool settle(int timeoutMs = 5000);

    // The pointer and its buttons as the hand drives them, through the X server's test
    // extension (XTEST): the server makes the events, as it does for a mouse, and sends them to
    // the window under the pointer or to the one that holds the pointer's grab. Positions are
    // on the screen. Each call returns once the server has the request; what it sets going in
    // the application comes as the application reads its connection.
    void movePointer(QPoint onScreen);
    void pressButton(int button);   // 1 the left button
    void releaseButton(int button);
    // Notches of the wheel (X buttons 4 and 5): positive away from the operator (up), negative
    // towards (down), each a press and a release.
    void turnWheel(int notches);
    // A key pressed and let go (an X keysym, e.g. 0xff1b Escape), by the keyboard's own key,
    // while the keys `held` (e.g. 0xffe3 Control_L) are held down; a key the keyboard lacks is
    // given to a spare key first (the Sun keyboard's Paste, F18). False when there is none.
    bool tapKey(quint32 keysym, const QList<quint32> &held = {});

    // A window of another program, shown and made the active one through the window manager,
    // as the operator clicks another program; `closeOtherWindow` takes it away again. The
    // window the window manager reports active (_NET_ACTIVE_WINDOW), 0 for none.
    quint32 showOtherWindow();
    void closeOtherWindow();
    quint32 activeWindow() const;
    // Asks the window manager to make the application's `window` active, as the operator's
    // click would, and returns once the X server's keyboard focus is on it, the window manager
    // reports it active and the application takes it as active, with the window manager done
    // with what led there; false when that did not come within the time. Qt takes a window as
    // active as soon as the focus falls back to the pointer's window, while the window manager
    // may still move it through a window of its own that swallows a key.
    bool activate(QWidget &window, int timeoutMs = 10000);

private:
    pid_t spawn(const QList<QByteArray> &args, const QList<QByteArray> &environment, const QString &log, int keepFd);
    bool waitForWindowManager(int timeoutMs);
    // The key code that types the keysym unshifted; 0 for none.
    int keycodeFor(quint32 keysym);
    bool barrier(int timeoutMs);
    quint32 atom(const char *name) const;
    QList<quint32> cardinals(quint32 window, quint32 property, quint32 type) const;
    void endProcess(pid_t &pid);
    QString logTail(const QString &name) const;

    QSize m_screen;
    QTemporaryDir m_dir;
    QString m_failure;
    QByteArray m_display;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_panelWindow = 0;
    quint32 m_probeWindow = 0;
    quint32 m_otherWindow = 0;
    Panel m_panel = Panel::None;
    int m_panelThickness = 0;
};

