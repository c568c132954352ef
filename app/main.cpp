#include "app/translations.h"
#include "app/vexilo_u.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    vexilo::ui::InstallRussianTranslations(application);
    TForm1 Form1;
    Form1.show();
    const int result = QApplication::exec();
    vexilo_u::unit.Matches.clear();
    vexilo_u::unit.Matches.shrink_to_fit();
    return result;
}
