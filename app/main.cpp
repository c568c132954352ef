// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"
#include "app/vexilo_u.h"

#include <QApplication>
#include <QIcon>

#include <memory>

namespace {

// The name the desktop knows the program by: its menu entry is
// org.vexilo.sudoku.desktop, and the window's X11 class and Wayland app id
// match it. The error box keeps the executable's name as its title and the
// announcements their blank one (see Dialogs).
constexpr auto kDesktopId = "org.vexilo.sudoku";

// The icon at the sizes drawn for it, built into the program.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1String(kDesktopId)),
                     QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QLatin1String(kDesktopId));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    vexilo::ui::InstallRussianTranslations(application);
    TForm1 Form1;
    // Wayland's client-drawn title bar has a maximise button: the window gets
    // a title bar of its own without one there.
    std::unique_ptr<vexilo::ui::WindowFrame> frame;
    QWidget *window = &Form1;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        frame = std::make_unique<vexilo::ui::WindowFrame>(&Form1);
        window = frame.get();
    }
    window->show();
    const int result = QApplication::exec();
    vexilo_u::unit.Matches.clear();
    vexilo_u::unit.Matches.shrink_to_fit();
    return result;
}
