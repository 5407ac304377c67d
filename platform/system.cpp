#include "platform/system.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/messages.h"
#include "platform/testing.h"
#include "platform/window.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QWidget>

#ifdef VELM_HAVE_QT_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// ---- Help

namespace {

std::vector<HelpCall>& help_log()
{
    static std::vector<HelpCall> log;
    return log;
}

// The installed help file for a path, or empty: the same name as HTML or PDF, which a
// viewer here can show, else the file itself.
QString installed_help(const QString& path)
{
    QFileInfo info(path);
    QString stem = info.path() + "/" + info.completeBaseName();
    for (const char* ext : {".html", ".htm", ".pdf"})
        if (QFileInfo(stem + ext).isFile())
            return stem + ext;
    return info.isFile() ? path : QString();
}

DWORD control_context(HWND hwnd, DWORD_PTR data)
{
    const auto* pairs = reinterpret_cast<const DWORD*>(data);
    if (!pairs)
        return 0;
    int id = GetDlgCtrlID(hwnd);
    for (; pairs[0] != 0 || pairs[1] != 0; pairs += 2)
        if (int(pairs[0]) == id)
            return pairs[1];
    return 0;
}

} // namespace

BOOL WinHelp(HWND hwnd, LPCSTR path, UINT command, DWORD_PTR data)
{
    std::string full = path ? path : "";
    HelpCall call{hwnd, full, "", command, data, 0, false};
    auto window = full.find('>');
    if (window != std::string::npos) {
        call.path = full.substr(0, window);
        call.window = full.substr(window + 1);
    }
    if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP)
        call.context = DWORD(data);
    else if (command == HELP_WM_HELP)
        call.context = control_context(hwnd, data);
    if (command == HELP_QUIT) {
        help_log().push_back(call);
        return TRUE;
    }
    QString file = installed_help(QString::fromLocal8Bit(call.path.c_str()));
    call.opened = !file.isEmpty();
    help_log().push_back(call);
    if (!call.opened) {
        std::string text = " No help file is installed.\n The help file " + call.path + " was not found.";
        MessageBox(hwnd, text.c_str(), "Help", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (modal_test_mode())
        return TRUE;
    QUrl url = QUrl::fromLocalFile(file);
    if (call.context && file.endsWith(".html"))
        url.setFragment(QString("context-%1").arg(call.context));
    QDesktopServices::openUrl(url);
    return TRUE;
}

const std::vector<HelpCall>& help_calls() { return help_log(); }
void clear_help_calls() { help_log().clear(); }

// ---- Sound

namespace {

std::vector<SoundCall>& sound_log()
{
    static std::vector<SoundCall> log;
    return log;
}

#ifdef VELM_HAVE_QT_MULTIMEDIA
std::map<QString, std::unique_ptr<QSoundEffect>>& effects()
{
    static std::map<QString, std::unique_ptr<QSoundEffect>> map;
    return map;
}

bool play(const QString& file, bool loop)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    auto& effect = effects()[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(file.startsWith(":") ? QUrl("qrc" + file) : QUrl::fromLocalFile(file));
    }
    effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect->play();
    return true;
}

void stop_all()
{
    for (auto& e : effects())
        e.second->stop();
}
#else
bool play(const QString&, bool) { return false; }
void stop_all() {}
#endif

} // namespace

BOOL PlaySound(LPCSTR name, HINSTANCE, DWORD flags)
{
    if (!name || (flags & SND_PURGE)) {
        stop_all();
        return TRUE;
    }
    QString file = (flags & SND_RESOURCE) == SND_RESOURCE ? QString(":/sounds/%1.wav").arg(QString::fromLatin1(name))
                                                          : QString::fromLocal8Bit(name);
    SoundCall call{name, flags, QFileInfo::exists(file), false};
    if (call.found && !modal_test_mode())
        call.played = play(file, flags & SND_LOOP);
    sound_log().push_back(call);
    return call.played;
}

const std::vector<SoundCall>& sound_calls() { return sound_log(); }
void clear_sound_calls() { sound_log().clear(); }

// ---- Time

void GetLocalTime(SYSTEMTIME* t)
{
    if (!t)
        return;
    if (const LocalTimeHook& hook = local_time_hook()) {
        hook(t);
        return;
    }
    QDateTime now = QDateTime::currentDateTime();
    QDate d = now.date();
    QTime tm = now.time();
    *t = SYSTEMTIME{WORD(d.year()), WORD(d.month()), WORD(d.dayOfWeek() % 7), WORD(d.day()),
                    WORD(tm.hour()), WORD(tm.minute()), WORD(tm.second()), WORD(tm.msec())};
}

DWORD GetTickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return DWORD(clock.elapsed());
}

// What the program has painted is on the screen while it sleeps.
void Sleep(DWORD ms)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QThread::msleep(ms);
}

// ---- Screen metrics

int GetSystemMetrics(int index)
{
    int w = 0, h = 0;
    bool fixed = screen_size_override(&w, &h);
    if (!fixed) {
        QScreen* s = QGuiApplication::primaryScreen();
        QRect g = s ? s->geometry() : QRect(0, 0, 800, 600);
        w = g.width();
        h = g.height();
    }
    QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    int scroll = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    int caption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    switch (index) {
    case SM_CXSCREEN: return w;
    case SM_CYSCREEN: return h;
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return w;
    case SM_CYFULLSCREEN: return h - caption;
    case SM_CYMAXIMIZED: return h;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return scroll;
    case SM_CYCAPTION: return caption;
    case SM_CYMENU: return caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

// ---- The running copy of the program
//
// The registered copy listens on a per-user local socket and answers one-line requests:
// "FIND class<TAB>title", "ICONIC" and "SHOW command". A lock held on a file for the life of the
// first copy keeps two copies that start together from both registering; the system drops it
// when the copy's process ends, so a copy that died leaves none behind, and taking it writes
// nothing (a lock file written and synced to the disk would cost the start-up more than the
// rest of it). The first copy takes the lock as soon as it looks for a running one, and names
// the class it looked for beside the lock: a copy that finds the lock held by a live copy that
// does not answer yet (still starting, however slowly) takes it for running.

namespace {

struct Registration {
    std::string name;
    int lock = -1; // the open lock file while the lock is held
    std::unique_ptr<QLocalServer> server;
    HWND frame = nullptr;
};

Registration& registration()
{
    static Registration r;
    return r;
}

// The handle that stands for the other copy's frame; never dereferenced.
struct RemoteFrame {
    char tag;
};
RemoteFrame remote_frame;
HWND remote_handle() { return reinterpret_cast<HWND>(&remote_frame); }

QString lock_path()
{
    return QDir::tempPath() + "/" + QString::fromStdString(single_instance_name()) + ".lock";
}

QString claim_path()
{
    return lock_path() + ".class";
}

// The class the lock holder looked for when it took the lock.
void write_claim(const std::string& class_name)
{
    QFile claim(claim_path());
    if (claim.open(QIODevice::WriteOnly | QIODevice::Truncate))
        claim.write(class_name.c_str());
}

std::string read_claim_once()
{
    QFile claim(claim_path());
    if (!claim.open(QIODevice::ReadOnly))
        return {};
    return claim.read(256).toStdString();
}

// The holder writes its claim just after it takes the lock: a copy that finds the lock held
// and the claim not yet written waits a moment for it rather than taking itself for the first.
std::string read_claim()
{
    constexpr int claim_wait_ms = 500;
    QElapsedTimer waited;
    waited.start();
    std::string claim = read_claim_once();
    while (claim.empty() && waited.elapsed() < claim_wait_ms) {
        QThread::msleep(5);
        claim = read_claim_once();
    }
    return claim;
}

bool hold_lock(int wait_ms)
{
    Registration& r = registration();
    if (r.lock >= 0)
        return true;
    const int fd = open(QFile::encodeName(lock_path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            r.lock = fd;
            return true;
        }
        if (waited.elapsed() >= wait_ms)
            break;
        QThread::msleep(10);
    }
    close(fd);
    return false;
}

std::string ask(const std::string& request)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(single_instance_name()));
    if (!socket.waitForConnected(1000))
        return {};
    socket.write((request + "\n").c_str());
    if (!socket.waitForBytesWritten(1000))
        return {};
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(3000))
            return {};
        reply += socket.readAll();
    }
    return reply.left(reply.indexOf('\n')).toStdString();
}

bool frame_matches(HWND frame, const std::string& class_name, const std::string& title, bool any_title)
{
    if (!IsWindow(frame))
        return false;
    char buffer[256] = {};
    GetClassName(frame, buffer, sizeof buffer);
    if (class_name != buffer)
        return false;
    if (any_title)
        return true;
    GetWindowText(frame, buffer, sizeof buffer);
    return title == buffer;
}

std::string answer(const std::string& request)
{
    HWND frame = registration().frame;
    if (request.rfind("FIND ", 0) == 0) {
        std::string rest = request.substr(5);
        auto tab = rest.find('\t');
        std::string cls = rest.substr(0, tab);
        bool any_title = tab == std::string::npos;
        std::string title = any_title ? "" : rest.substr(tab + 1);
        return frame_matches(frame, cls, title, any_title) ? "YES" : "NO";
    }
    if (!IsWindow(frame))
        return "0";
    if (request == "ICONIC")
        return IsIconic(frame) ? "1" : "0";
    if (request.rfind("SHOW ", 0) == 0) {
        int command = std::atoi(request.c_str() + 5);
        BOOL shown = ShowWindow(frame, command);
        if (command == SW_RESTORE || command == SW_SHOW || command == SW_SHOWNORMAL) {
            if (QWidget* w = window_widget(frame)) {
                w->raise();
                w->activateWindow();
            }
        }
        return shown ? "1" : "0";
    }
    return "?";
}

void serve(QLocalSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        *buffer += socket->readAll();
        int end;
        while ((end = buffer->indexOf('\n')) >= 0) {
            std::string request = buffer->left(end).toStdString();
            buffer->remove(0, end + 1);
            socket->write((answer(request) + "\n").c_str());
            socket->flush();
        }
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

HWND find_remote(const std::string& class_name, LPCSTR window_name)
{
    std::string request = "FIND " + class_name;
    if (window_name)
        request += std::string("\t") + window_name;
    std::string reply = ask(request);
    if (!reply.empty())
        return reply == "YES" ? remote_handle() : nullptr;
    // No copy answers. With the lock free this copy is the first one, and says what it
    // looked for; held, the lock's live holder is the first copy, perhaps still starting.
    if (hold_lock(0)) {
        write_claim(class_name);
        return nullptr;
    }
    // The claim names a class, not a title.
    return !window_name && read_claim() == class_name ? remote_handle() : nullptr;
}

} // namespace

void set_single_instance_name(const std::string& name)
{
    unregister_single_instance();
    registration().name = name;
}

std::string single_instance_name()
{
    Registration& r = registration();
    if (r.name.empty()) {
        QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME", "user"));
        r.name = ("velm2de-" + user).toStdString();
    }
    return r.name;
}

HWND FindWindow(LPCSTR class_name, LPCSTR window_name)
{
    if (!class_name)
        return nullptr;
    if (HWND local = FindWindowEx(nullptr, nullptr, class_name, window_name))
        return local;
    if (registration().server && registration().server->isListening())
        return nullptr; // this copy is the registered one
    return find_remote(class_name, window_name);
}

BOOL register_single_instance(HWND frame)
{
    Registration& r = registration();
    if (!hold_lock(100))
        return FALSE;
    r.frame = frame;
    if (r.server && r.server->isListening())
        return TRUE;
    QString name = QString::fromStdString(single_instance_name());
    // The lock is ours, so a socket left behind by a copy that died can go.
    QLocalServer::removeServer(name);
    r.server = std::make_unique<QLocalServer>();
    r.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!r.server->listen(name)) {
        r.server.reset();
        return FALSE;
    }
    QObject::connect(r.server.get(), &QLocalServer::newConnection, r.server.get(), [] {
        QLocalServer* server = registration().server.get();
        while (QLocalSocket* socket = server->nextPendingConnection())
            serve(socket);
    });
    return TRUE;
}

void unregister_single_instance()
{
    Registration& r = registration();
    r.server.reset();
    r.frame = nullptr;
    if (r.lock >= 0) {
        QFile::remove(claim_path());
        close(r.lock);
    }
    r.lock = -1;
}

bool remote_window_iconic(HWND hwnd, BOOL* result)
{
    if (hwnd != remote_handle())
        return false;
    *result = ask("ICONIC") == "1";
    return true;
}

bool remote_window_show(HWND hwnd, int command, BOOL* result)
{
    if (hwnd != remote_handle())
        return false;
    *result = ask("SHOW " + std::to_string(command)) == "1";
    return true;
}

namespace {
thread_local DWORD last_error_code = 0;
}

DWORD GetLastError()
{
    return last_error_code;
}

void SetLastError(DWORD code)
{
    last_error_code = code;
}
