// bare-window TITLE [--quit]: a bare Qt main window with the title, shown maximised, as the
// program's frame is: the yardstick that tools/startup-time.sh measures the program's start-up
// against. --quit ends it once the window has been shown and painted.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--quit") != 0)) {
        std::fprintf(stderr, "usage: bare-window TITLE [--quit]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.showMaximized();
    if (argc == 3)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
