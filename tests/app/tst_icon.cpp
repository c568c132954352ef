// The program's icon is the window's small logo board: the same squares at
// the same places, in the same fill and border colours as the layout table.

#include "app/layout.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include <array>
#include <string_view>

using namespace vexilo::ui;

class IconTest : public QObject {
    Q_OBJECT
private slots:
    void iconIsTheLogoBoard()
    {
        QFile file(QStringLiteral(VEXILO_SOURCE_DIR "/dist/org.vexilo.sudoku.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QString stroke;
        QStringList rects;
        while (!svg.atEnd()) {
            if (svg.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = svg.attributes();
            if (svg.name() == QLatin1String("g"))
                stroke = a.value("stroke").toString();
            if (svg.name() == QLatin1String("rect")) {
                rects << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(a.value("x"), a.value("y"), a.value("width"), a.value("height"), a.value("fill"),
                                  stroke);
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));

        // One-pixel frames drawn on pixel centres: a shape at (left, top, w × h)
        // relative to the board's corner is a rect at +0.5 of size w − 1 × h − 1.
        const ControlSpec *board = FindControl("Shape2");
        QVERIFY(board);
        const auto hex = [](Rgb c) { return QColor(c.r, c.g, c.b).name(); };
        QStringList expected;
        constexpr std::array<std::string_view, 10> kShapes{"Shape2", "Shape5", "Shape4",  "Shape6",  "Shape7",
                                                           "Shape8", "Shape9", "Shape10", "Shape11", "Shape12"};
        for (const std::string_view name : kShapes) {
            const ControlSpec *s = FindControl(name);
            QVERIFY(s);
            expected << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(s->left - board->left + 0.5)
                            .arg(s->top - board->top + 0.5)
                            .arg(s->width - 1)
                            .arg(s->height - 1)
                            .arg(hex(s->colour), hex(s->border));
        }
        QCOMPARE(rects, expected);
    }
};

QTEST_GUILESS_MAIN(IconTest)
#include "tst_icon.moc"
