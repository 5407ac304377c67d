// The program's entry: the Qt application, the "C" numeric locale, then WinMain with the
// command line (the first argument alone).

#include "shell/startup.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    char empty[] = "";
    char* command_line = argc > 1 ? argv[1] : empty;
    return WinMain(program_module(), nullptr, command_line, 0);
}
