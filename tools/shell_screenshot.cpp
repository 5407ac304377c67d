// Starts the program without a screen, lets its start-up run, and writes a picture of the frame:
//   QT_QPA_PLATFORM=offscreen build/shell_screenshot OUT.png [MODEL.v2e]
// The program folder is the current directory, as for the program itself.

#include "platform/win.h"
#include "platform/testing.h"

#include "shell/startup.h"

#include <QApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_screenshot OUT.png [MODEL.v2e]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    set_modal_test_mode(true);
    set_single_instance_name("velm2de-screenshot");
    char empty[] = "";
    if (!start_program(nullptr, argc > 2 ? argv[2] : empty))
        return 1;
    run_messages_for(600, frame_hwnd, frame_accel);
    const bool saved = render_window(frame_hwnd).save(QString::fromLocal8Bit(argv[1]), "PNG");
    DestroyWindow(frame_hwnd);
    run_pending_messages(frame_hwnd, frame_accel, mdi_client_hwnd);
    end_program();
    return saved ? 0 : 1;
}
